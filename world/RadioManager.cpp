/*
 * Fetches a playlist over HTTP, keeps its songs as MP3 files in a cache folder and plays them in a
 * circle through one audio source. Play, the next and previous steps and a change of source all go
 * through PlayMusic, which starts a clip already in memory or launches a load that starts it
 * later. Because a load outlasts the call that asked for it, wantPlay_ and currentMusicIndex are
 * read again at its end to decide whether the song is still wanted. Update keeps the clock text
 * fresh and moves on when a song runs out.
 */
#include "world/RadioManager.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/net/NetModule.h"
#include "engine/net/UrlCheck.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/Paths.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Toast.h"

using namespace engine;
namespace fs = std::filesystem;

void RadioManager::Reflect(TypeInfo<RadioManager>& type)
{
    type.Field("musicAudioSource", &RadioManager::musicAudioSource)
        .Field("startClip", &RadioManager::startClip)
        .Field("trackInfoName", &RadioManager::trackInfoName)
        .Field("trackInfoTime", &RadioManager::trackInfoTime)
        .Field("buttonPlay", &RadioManager::buttonPlay)
        .Field("IconPlay", &RadioManager::IconPlay)
        .Field("IconPause", &RadioManager::IconPause)
        .Field("playlistInputField", &RadioManager::playlistInputField)
        .Field("playMusicOnPlayer", &RadioManager::playMusicOnPlayer)
        .Field("slider_volume", &RadioManager::slider_volume)
        .Field("radioPanel", &RadioManager::radioPanel)
        .Field("defaultPlaylistUrl", &RadioManager::defaultPlaylistUrl)
        .Method("Play", &RadioManager::Play)
        .Method("Pause", &RadioManager::Pause)
        .Method("Stop", &RadioManager::Stop)
        .Method("NextMusic", &RadioManager::NextMusic)
        .Method("PreviousMusic", &RadioManager::PreviousMusic)
        .Method("SetURLPlayList", &RadioManager::SetURLPlayList)
        .Method("SavePlayList", &RadioManager::SavePlayList)
        .Method("DefaultSource", &RadioManager::DefaultSource)
        .Method("ChangeAudioSourceRadio", &RadioManager::ChangeAudioSourceRadio)
        .Method("ToggleScreen", &RadioManager::ToggleScreen);
}

std::vector<std::string> RadioManager::SplitPlaylist(const std::string& text)
{
    std::vector<std::string> out;
    std::string piece;
    for (char c : text)
    {
        if (c == '\n' || c == '\r')
        {
            // With "a\r\nb" the carriage return stores "a" and the line feed then finds an empty
            // piece, so Windows line ends add no blank songs.
            if (!piece.empty())
                out.push_back(std::move(piece));
            // A moved-from string has an unspecified value, so it is emptied before the next line
            // is gathered.
            piece.clear();
        }
        else
            piece.push_back(c);
    }
    // The last line needs no line break after it.
    if (!piece.empty())
        out.push_back(std::move(piece));
    return out;
}

std::string RadioManager::FormatTime(float seconds)
{
    // Negative times count as zero, and so does NaN, since std::max keeps its first argument when
    // the comparison fails.
    double s = std::max(0.0, static_cast<double>(seconds));
    // 3725 seconds leave 125 within the hour, so 2 minutes and 5 seconds, shown as "02:05".
    auto minutes = static_cast<int>(std::floor(std::fmod(s, 3600.0) / 60.0));
    auto secs = static_cast<int>(std::floor(std::fmod(s, 60.0)));
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", minutes, secs);
    return buf;
}

std::string RadioManager::CachePath(int index) const
{
    // Folder by the playlist's digest, so another playlist never plays this one's songs; no downloaded text
    // ever reaches a path.
    fs::path dir = fs::path(Paths::temporaryCachePath()) / "radio" / Sha256Hex(playlistUrl);
    return (dir / ("music_" + std::to_string(index) + ".mp3")).string();
}

void RadioManager::Start()
{
    // A source assigned before Start is kept; the manager's own is only the fallback.
    if (!musicAudioSource)
        DefaultSource();
    playlistUrl = PlayerPrefs::GetString(kPlaylistKey, defaultPlaylistUrl);
    if (InputField* field = playlistInputField.get())
        field->SetText(playlistUrl);
    // The listeners capture this, so their ids are kept for Unbind to remove them before the
    // object goes.
    if (Button* b = playMusicOnPlayer.get())
        buttonListener_ = b->onClick.AddListener([this](const Variant&) { DefaultSource(); });
    if (Slider* s = slider_volume.get())
        sliderListener_ = s->onValueChanged.AddListener([this](const Variant& v) { SetVolume(v.AsFloat()); });
    if (!CheckedHttpUrl(playlistUrl))
    {
        // Having no address at all is an ordinary state and is not logged; only a refused one is.
        if (!playlistUrl.empty())
            Log::Error("Erro ao carregar playlist: endereço recusado (só http e https): " + playlistUrl);
        SetName(kNoPlaylist);
        return;
    }
    // Passing false loads the list silently; nothing sounds until a song is asked for.
    StartCoroutine(LoadPlaylistFromUrl(playlistUrl, false));
}

void RadioManager::SetVolume(float volume)
{
    if (AudioSource* s = musicAudioSource.get())
        s->volume = volume;
}

void RadioManager::SetName(const std::string& text)
{
    if (Text* t = trackInfoName.get())
        t->text = text;
}

void RadioManager::SetIcon(const std::string& sprite)
{
    if (Image* i = buttonPlay.get())
        i->sprite = sprite;
}

// The routines only wait. The requests live in requests_ and the routines hold plain pointers: GCC 12 can
// drop a coroutine local that a lambda captured by copy, and every piece of work runs in plain functions.
Routine RadioManager::LoadPlaylistFromUrl(std::string url, bool play)
{
    // The raw pointer stays valid across the wait because requests_ owns the request.
    HttpRequest* request = Track(Http::Get(url, downloadOptions));
    co_await WaitUntil([request] { return request->isDone(); });
    // Untrack passes ownership into the call, so the request lives until OnPlaylist returns and is
    // then released.
    OnPlaylist(Untrack(request), play);
}

HttpRequest* RadioManager::Track(std::shared_ptr<HttpRequest> request)
{
    requests_.push_back(std::move(request));
    // Growth of the vector moves the shared pointers, not the requests, so pointers handed out
    // earlier still hold.
    return requests_.back().get();
}

std::shared_ptr<HttpRequest> RadioManager::Untrack(const HttpRequest* request)
{
    auto it = std::find_if(requests_.begin(), requests_.end(), [&](const auto& r) { return r.get() == request; });
    // OnDisable may have emptied the list; the pointer is only compared here, never followed, so a
    // stale one does no harm.
    if (it == requests_.end())
        return nullptr;
    // Ownership is taken before the slot is erased, or the erase could destroy the request.
    std::shared_ptr<HttpRequest> out = std::move(*it);
    requests_.erase(it);
    return out;
}

void RadioManager::OnPlaylist(const std::shared_ptr<HttpRequest>& request, bool play)
{
    if (!request)
        return;
    // A failed transfer leaves musicUrls and playlistLoaded_ as they were.
    if (!request->succeeded())
    {
        Log::Error("Erro ao carregar playlist: " + request->error());
        return;
    }
    musicUrls = SplitPlaylist(request->text());
    // Set for an empty playlist too: it says that the transfer succeeded, not that there are
    // songs.
    playlistLoaded_ = true;
    Log::Info("Playlist carregada com " + std::to_string(musicUrls.size()) + " músicas.");
    if (!musicUrls.empty() && play)
        PlayMusic(0, 0.0f);
}

void RadioManager::Play() { PlayMusic(currentMusicIndex, 0.0f); }

void RadioManager::PlayMusic(int index, float timeToStart)
{
    // An ask made before the playlist has arrived is dropped, not remembered.
    if (musicUrls.empty())
        return;
    // Any index outside the list falls back to the first song: with 5 songs, both -1 and 5 become
    // 0.
    if (index < 0 || index >= static_cast<int>(musicUrls.size()))
        index = 0;
    // The index and wantPlay_ are set before a load starts, since BeginSongLoad and EndSongLoad
    // test both.
    currentMusicIndex = index;
    wantPlay_ = true;
    if (auto it = loadedClips.find(index); it != loadedClips.end() && it->second)
    {
        StartSong(index, timeToStart);
        return;
    }
    // One load per song: a second ask while it runs just waits for the first.
    if (!loading_.contains(index))
        StartCoroutine(LoadAndPlayMusic(musicUrls[static_cast<std::size_t>(index)], timeToStart, index));
}

void RadioManager::StartSong(int index, float timeToStart)
{
    AudioSource* source = musicAudioSource.get();
    if (!source)
        return;
    // Callers make sure that the clip exists first; operator[] would otherwise insert a null
    // entry.
    source->clip = loadedClips[index];
    source->Play();
    if (timeToStart > 0.0f)
        source->SetTime(timeToStart);
    SetName(kPlaying);
    SetIcon(IconPause);
    stopped = false;
    paused = false;
    // Rearms the end-of-song check in Update for the song just started.
    tryNext = false;
}

Routine RadioManager::LoadAndPlayMusic(std::string url, float timeToStart, int index)
{
    HttpRequest* request = BeginSongLoad(url, index);
    if (request)
        co_await WaitUntil([request] { return request->isDone(); });
    // A null request has two meanings, so the first argument tells them apart: true for a cached
    // file that needed no transfer, false with a null request for a transfer that was dropped
    // while waiting.
    EndSongLoad(request == nullptr, request ? Untrack(request) : nullptr, timeToStart, index);
}

HttpRequest* RadioManager::BeginSongLoad(const std::string& url, int index)
{
    // Marked first, so that PlayMusic starts no second load of this song; EndSongLoad takes the
    // mark away.
    loading_.insert(index);
    std::error_code ec;
    // With the error code, exists does not throw; a failed check reads as "not there" and leads to
    // a download.
    if (fs::exists(CachePath(index), ec))
        return nullptr;
    if (wantPlay_ && index == currentMusicIndex)
        SetName(kTuning);
    return Track(Http::Get(url, downloadOptions));
}

void RadioManager::EndSongLoad(bool fromCache, const std::shared_ptr<HttpRequest>& request, float timeToStart,
                               int index)
{
    const std::string path = CachePath(index);
    std::shared_ptr<AudioClip> clip;
    std::error_code ec;
    if (fromCache)
    {
        clip = AudioClip::LoadMp3(path);
        if (!clip)
        {
            Log::Error("Erro ao carregar música local: " + path + " não é um MP3 legível");
            fs::remove(path, ec); // fetched again next time
        }
    }
    else if (request)
    {
        if (request->succeeded())
            clip = StoreSong(*request, path);
        else
            Log::Error("Erro ao baixar música: " + request->error());
    }
    // Cleared before the clip is tested, so a failed load can be asked for again.
    loading_.erase(index);
    if (!clip)
        return;
    clip->name = "clip_" + std::to_string(index);
    loadedClips[index] = clip;
    // Only the song still asked for plays, and never after Stop; the others stay cached.
    if (wantPlay_ && index == currentMusicIndex)
        StartSong(index, timeToStart);
}

std::shared_ptr<AudioClip> RadioManager::StoreSong(const HttpRequest& request, const std::string& path)
{
    // Written under a temporary name and kept only once it decodes, so a bad body is never cached.
    std::error_code ec;
    const std::string part = path + ".part";
    fs::create_directories(fs::path(path).parent_path(), ec);
    bool written = false;
    {
        // The inner block closes the file before it is decoded and renamed.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(request.data().data()),
                  static_cast<std::streamsize>(request.data().size()));
        // Flushing pushes out the buffered bytes, so a write error such as a full disk shows here
        // and not unseen at closing.
        written = static_cast<bool>(out.flush());
    }
    auto check = written ? AudioClip::LoadMp3(part) : nullptr;
    if (!check || check->samples() <= 0)
    {
        fs::remove(part, ec);
        Log::Error("Erro ao baixar música: " + request.url() + " não trouxe um MP3 legível");
        return nullptr;
    }
    // The trial clip is released before its file is renamed; the clip returned is loaded from the
    // final path.
    check.reset();
    fs::rename(part, path, ec);
    if (ec)
    {
        fs::remove(part, ec);
        Log::Error("Erro ao baixar música: não foi possível gravar " + path);
        return nullptr;
    }
    return AudioClip::LoadMp3(path);
}

void RadioManager::Pause()
{
    AudioSource* source = musicAudioSource.get();
    if (!source)
        return;
    // One button does both: a playing source pauses, a paused one resumes, and after Stop neither
    // branch applies.
    if (source->isPlaying())
    {
        source->Pause();
        // Tells Update that the silence is a pause and not the end of the song.
        paused = true;
        SetIcon(IconPlay);
        SetName(kPaused);
    }
    else if (paused)
    {
        source->UnPause();
        paused = false;
        SetIcon(IconPause);
        SetName(kPlaying);
    }
}

void RadioManager::Stop()
{
    if (AudioSource* source = musicAudioSource.get())
        source->Stop();
    // Makes Update return early, so the silent source does not trigger the next song.
    stopped = true;
    paused = false;
    tryNext = false;
    // A load still under way will then fill the cache and loadedClips but start nothing.
    wantPlay_ = false;
    SetIcon(IconPlay);
    SetName(kOff);
}

void RadioManager::NextMusic()
{
    const int n = static_cast<int>(musicUrls.size());
    if (n == 0)
        return;
    SetName(kTuning);
    // Wraps at the end: with 5 songs, index 4 gives 5 % 5 = 0.
    PlayMusic((currentMusicIndex + 1) % n, 0.0f);
}

void RadioManager::PreviousMusic()
{
    const int n = static_cast<int>(musicUrls.size());
    if (n == 0)
        return;
    SetName(kTuning);
    // n is added first because % keeps a negative sign in C++: with 5 songs, index 0 gives 4 % 5 =
    // 4, the last one.
    PlayMusic((n + currentMusicIndex - 1) % n, 0.0f);
}

void RadioManager::SetURLPlayList(std::string url) { playlistUrl = std::move(url); }

void RadioManager::SavePlayList()
{
    InputField* field = playlistInputField.get();
    // A missing field and a refused address both end as an empty optional, so field is not null
    // past the check below.
    auto url = field ? CheckedHttpUrl(field->text()) : std::nullopt;
    if (!url)
    {
        Toast::Show(kBadUrl);
        return;
    }
    field->SetText(*url);
    // Stored for the next Start to read; the playlist now in use is left alone.
    PlayerPrefs::SetString(kPlaylistKey, *url);
    PlayerPrefs::Save();
}

void RadioManager::ToggleScreen()
{
    if (engine::GameObject* panel = radioPanel.get())
        panel->SetActive(!panel->activeSelf());
}

void RadioManager::DefaultSource() { musicAudioSource = GetComponent<AudioSource>(); }

void RadioManager::ChangeAudioSourceRadio(AudioSource* source)
{
    // Swapped before PlayMusic, so that the current song starts from its beginning on the new
    // source.
    musicAudioSource = source;
    PlayMusic(currentMusicIndex, 0.0f);
}

void RadioManager::Update()
{
    timeCounter += Time::deltaTime;
    AudioSource* source = musicAudioSource.get();
    if (stopped || !source || !source->clip)
        return;
    // While paused, the last times read stay on show.
    if (!paused)
    {
        trackTime = source->time();
        trackTotalTime = source->clip->length();
    }
    // Limits text updates to about five a second: at 0.016 s a frame, the 13th frame reaches 0.208
    // and refreshes.
    if (timeCounter >= 0.2f)
    {
        timeCounter = 0.0f;
        if (Text* t = trackInfoTime.get())
            t->text = FormatTime(trackTime) + "/" + FormatTime(trackTotalTime);
    }
    // Silence without a pause means that the song has ended. tryNext lets this fire once while the
    // next song loads, instead of skipping ahead each frame; StartSong clears it.
    if (!source->isPlaying() && !paused && !tryNext)
    {
        tryNext = true;
        NextMusic();
    }
}

void RadioManager::OnDisable()
{
    // Routines end with the object; their transfers go too, and a later ask starts afresh.
    for (auto& r : requests_)
        r->Abort();
    requests_.clear();
    loading_.clear();
}

void RadioManager::Unbind()
{
    if (Button* b = playMusicOnPlayer.get(); b && buttonListener_)
        b->onClick.RemoveListener(buttonListener_);
    if (Slider* s = slider_volume.get(); s && sliderListener_)
        s->onValueChanged.RemoveListener(sliderListener_);
    // Zero stands for "no listener", so a second Unbind does nothing.
    buttonListener_ = sliderListener_ = 0;
}

void RadioManager::OnDestroy() { Unbind(); }
