/*
 * Runs a RadioManager against a local HTTP server, frame by frame, and checks playlist parsing,
 * downloads, the disk cache, playback and the labels on the screen. The first two tests call
 * static helpers and need no scene. The fixture tests build their radio with MakeRadio, which
 * stores the playlist address before the component starts. They then step frames until the load or
 * clip they wait for is there, because replies come in real time, not in frame time. The server
 * also counts requests per path, which lets a test tell a cached song from one downloaded again.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

#include "engine/audio/AudioListener.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Toast.h"
#include "tests/support/LocalHttpServer.h"
#include "world/Radio3D.h"
#include "world/RadioManager.h"
#include "world/RadioTypes.h"

using namespace engine;
namespace fs = std::filesystem;
using testsupport::LocalHttpServer;

namespace
{
// Both CR and LF end a line, and empty pieces are dropped, so the four break characters in
// "a\r\n\r\nb" still give two songs. A song's index therefore counts only the lines that hold
// text.
TEST(RadioManagerRules, PlaylistTextSplitsAtEveryLineBreak)
{
    using V = std::vector<std::string>;
    const std::pair<const char*, V> cases[] = {
        {"a\r\n\r\nb\n", V{"a", "b"}},
        {"\r\n", V{}},
        {"", V{}},
        {"only", V{"only"}},
        {"x\ry\nz", V{"x", "y", "z"}},
        {"http://127.0.0.1:8080/a/long/song/address/0.mp3\r\nhttp://127.0.0.1:8080/a/long/song/address/1.mp3",
         V{"http://127.0.0.1:8080/a/long/song/address/0.mp3", "http://127.0.0.1:8080/a/long/song/address/1.mp3"}}};
    for (const auto& [text, songs] : cases)
        EXPECT_EQ(RadioManager::SplitPlaylist(text), songs) << text;
}

TEST(RadioManagerRules, TimeLineShowsMinutesAndSecondsWithinTheHour)
{
    // 3725.9 s is 1 h 2 min 5.9 s: the hour is dropped and the fraction cut, which leaves 02:05.
    // Likewise 59.99 stays at 00:59 instead of rounding up, and exactly 3600 starts again at
    // 00:00.
    const std::pair<float, const char*> cases[] = {
        {3725.9f, "02:05"}, {0.0f, "00:00"}, {59.99f, "00:59"}, {3600.0f, "00:00"}, {61.0f, "01:01"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(RadioManager::FormatTime(seconds), text) << seconds;
}

// GoogleTest builds a new fixture for each test, so the folder, the server with its request counts
// and the harness are not shared between tests.
class RadioManagerTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so no test waits on a server
        // that never came up.
        ASSERT_TRUE(server.running());
        RegisterRadioTypes();
        // Clears an address stored earlier; MakeRadio with an empty string relies on the key being
        // absent.
        PlayerPrefs::Reset();
        h.NewScene();
        GameObject::Create("Ears")->AddComponent<AudioListener>();
    }

    // A playlist file served at /files/<name> with the given song addresses.
    std::string ServePlaylist(const std::string& name, const std::vector<std::string>& songs)
    {
        std::ofstream out(root / name, std::ios::binary);
        // The doubled line break puts a blank line after each song, so the lists served here also
        // exercise the dropping of empty lines. With no songs the file has zero length. The stream
        // closes when the function returns, before a caller can use the address.
        for (const auto& s : songs)
            out << s << "\r\n\r\n";
        return server.Url("/files/" + name);
    }

    // Returns after a single frame, when the playlist request may still be under way. Tests that
    // need the songs must wait with Loaded first.
    RadioManager* MakeRadio(const std::string& playlist)
    {
        // An empty argument leaves the key unset instead of storing an empty address; the tests
        // for a radio without a playlist depend on that.
        if (!playlist.empty())
            PlayerPrefs::SetString(RadioManager::kPlaylistKey, playlist);
        GameObject* go = GameObject::Create("Radio");
        go->SetActive(false); // fields first, then Start
        go->AddComponent<AudioSource>()->playOnAwake = false;
        auto* radio = go->AddComponent<RadioManager>();
        radio->trackInfoName = GameObject::Create("Name", go->transform())->AddComponent<Text>();
        radio->trackInfoTime = GameObject::Create("Time", go->transform())->AddComponent<Text>();
        radio->buttonPlay = GameObject::Create("PlayIcon", go->transform())->AddComponent<Image>();
        radio->playlistInputField = GameObject::Create("Field", go->transform())->AddComponent<InputField>();
        radio->IconPlay = "ui/radio/play";
        radio->IconPause = "ui/radio/pause";
        // These two limits serve the bad download cases: the 300000 byte reply goes over the size
        // limit, and the stalled one is given up after a second. The silent songs must stay below
        // the same size.
        radio->downloadOptions.maxBytes = 200000;
        radio->downloadOptions.stallSeconds = 1;
        go->SetActive(true);
        h.Step();
        return radio;
    }

    // Steps frames until the condition holds; the wall-clock deadline only turns a hang into a failure.
    template <class P> bool StepUntil(P done)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && std::chrono::steady_clock::now() < deadline)
        {
            h.Step();
            // Gives the server time to answer between frames; without the pause the loop would
            // race through a great many frames while a reply is on its way.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asks once more, so a condition met by the very last step still counts after the
        // deadline. The condition therefore runs at least twice and must have no side effects.
        return done();
    }

    bool Loaded(RadioManager* r)
    {
        return StepUntil([r] { return r->playlistLoaded(); });
    }
    // Also true at once when no load was ever started, so call it only after the request whose end
    // is awaited.
    bool Idle(RadioManager* r)
    {
        return StepUntil([r] { return r->loading().empty(); });
    }
    std::string Name(RadioManager* r) { return r->trackInfoName->text; }
    // Reads the source the radio uses at this moment, which a Radio3D may have swapped for its
    // own. No source, no clip and a silent source all give the empty string.
    std::string PlayingClip(RadioManager* r)
    {
        AudioSource* s = r->musicAudioSource.get();
        return s && s->clip && s->isPlaying() ? s->clip->name : "";
    }

    // Asks the server how often a path was requested. It polls a client of its own and steps no
    // frames, so the radio stands still while the question is answered. A failed query gives -1,
    // which matches none of the expected counts.
    int Hits(const std::string& path)
    {
        HttpClient client;
        auto r = client.Get(server.Url("/hits?path=" + path));
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!r->isDone() && std::chrono::steady_clock::now() < deadline)
        {
            client.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return r->succeeded() ? std::stoi(r->text()) : -1;
    }

    // The process id keeps test programs running side by side apart, and the counter separates
    // fixtures within one process: the first folder ends in -0, the next in -1.
    static fs::path MakeRoot()
    {
        static int counter = 0;
        fs::path p = fs::temp_directory_path() /
                     ("lavoura-radio-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(p);
        return p;
    }
    void TearDown() override
    {
        // The overload with an error code does not throw, so a folder that can't be removed does
        // not fail the test.
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    fs::path root = MakeRoot(); // before the server, which serves it
    LocalHttpServer server{root.string()};
    // Members are destroyed in reverse order, so the harness goes first, while the server its
    // radio talks to still exists.
    engine::testing::Harness h;
};

TEST_F(RadioManagerTest, LoadsThePlaylistAtStartAndWaitsForPlay)
{
    // The last part of the address is the number of songs in the list. They are song0.mp3,
    // song1.mp3 and so on under /silence/2/, each two seconds long.
    RadioManager* radio = MakeRadio(server.Url("/playlist/2"));
    ASSERT_TRUE(Loaded(radio));
    EXPECT_EQ(radio->musicUrls.size(), 2u);
    EXPECT_TRUE(h.LogContains("Playlist carregada com 2 músicas."));
    EXPECT_EQ(radio->playlistInputField->text(), server.Url("/playlist/2"));
    EXPECT_TRUE(radio->stopped);
    EXPECT_TRUE(radio->loading().empty());
    // Loading the list must not fetch a song; the first download waits for Play.
    EXPECT_EQ(Hits("/silence/2/song0.mp3"), 0);
}

TEST_F(RadioManagerTest, PlayDownloadsCachesAndPlaysTheSong)
{
    RadioManager* radio = MakeRadio(server.Url("/playlist/2"));
    ASSERT_TRUE(Loaded(radio));
    radio->Play();
    // No frame has run since Play, so the label has to change inside the call itself.
    EXPECT_EQ(Name(radio), RadioManager::kTuning);
    ASSERT_TRUE(StepUntil([&] { return PlayingClip(radio) == "clip_0"; }));
    EXPECT_EQ(Name(radio), RadioManager::kPlaying);
    EXPECT_EQ(radio->buttonPlay->sprite, radio->IconPause);
    EXPECT_TRUE(fs::exists(radio->CachePath(0)));
    // A leftover file with this ending would mean the download was not moved to its final name.
    EXPECT_FALSE(fs::exists(radio->CachePath(0) + ".part"));
    EXPECT_EQ(fs::path(radio->CachePath(0)).filename(), "music_0.mp3");
    h.StepSeconds(0.5f);
    // The label reads "00:00/00:02": five characters of position, then the slash and the length.
    // Half a second in, the position still shows zero because fractions are cut.
    EXPECT_EQ(radio->trackInfoTime->text.substr(0, 5), "00:00");
    EXPECT_EQ(radio->trackInfoTime->text.substr(5), "/00:02");
}

TEST_F(RadioManagerTest, NextAndPreviousWrapAround)
{
    RadioManager* radio = MakeRadio(server.Url("/playlist/3"));
    ASSERT_TRUE(Loaded(radio));
    radio->PlayMusic(2, 0.0f);
    ASSERT_TRUE(StepUntil([&] { return PlayingClip(radio) == "clip_2"; }));
    radio->NextMusic();
    EXPECT_EQ(radio->currentMusicIndex, 0);
    EXPECT_EQ(Name(radio), RadioManager::kTuning);
    ASSERT_TRUE(StepUntil([&] { return PlayingClip(radio) == "clip_0"; }));
    radio->PreviousMusic();
    EXPECT_EQ(radio->currentMusicIndex, 2);
    EXPECT_EQ(PlayingClip(radio), "clip_2"); // already in memory: plays at once
    // An index outside 0 to 2 falls back to the first song. It is not wrapped, as 7 modulo 3 would
    // give 1.
    radio->PlayMusic(7, 0.0f);
    EXPECT_EQ(radio->currentMusicIndex, 0);
}

TEST_F(RadioManagerTest, ACachedSongSendsNoRequest)
{
    RadioManager* radio = MakeRadio(server.Url("/playlist/3"));
    ASSERT_TRUE(Loaded(radio));
    // Nothing has been downloaded yet, so the test makes the cache folder itself before it plants
    // a song there.
    fs::create_directories(fs::path(radio->CachePath(2)).parent_path());
    // The unnamed stream closes at the end of this statement, so the file is complete before
    // PlayMusic looks for it.
    std::ofstream(radio->CachePath(2), std::ios::binary) << testsupport::SilentMp3(1.0f);
    radio->PlayMusic(2, 0.0f);
    // No frame runs in between: a song found on disk is loaded and started within the call.
    EXPECT_EQ(PlayingClip(radio), "clip_2");
    EXPECT_EQ(Hits("/silence/2/song2.mp3"), 0);
}

TEST_F(RadioManagerTest, AnotherPlaylistNeverPlaysTheOldCache)
{
    // There is no wait for the list, since the cache path is known from the address and the index
    // alone.
    RadioManager* radio = MakeRadio(server.Url("/playlist/1"));
    std::string first = radio->CachePath(0);
    radio->SetURLPlayList(server.Url("/playlist/2"));
    EXPECT_NE(radio->CachePath(0), first);
    // Both lists call their first song music_0.mp3; only the folder, named by a digest, keeps them
    // apart.
    EXPECT_EQ(fs::path(radio->CachePath(0)).filename(), fs::path(first).filename());
    EXPECT_EQ(fs::path(radio->CachePath(0)).parent_path().filename().string().size(), 64u); // a hex digest
}

TEST_F(RadioManagerTest, OneDownloadPerSongAndOnlyTheCurrentSongPlays)
{
    RadioManager* radio = MakeRadio(server.Url("/playlist/3"));
    ASSERT_TRUE(Loaded(radio));
    radio->Play();
    // Must join the download already running; the request count of 1 checked below would be 2
    // otherwise.
    radio->Play();
    radio->NextMusic(); // song 1 now wanted; song 0 goes on loading
    EXPECT_EQ(radio->loading().size(), 2u);
    ASSERT_TRUE(Idle(radio));
    // One frame more, so that a song wrongly started after its load ended would show up in the
    // next check.
    h.Step();
    EXPECT_EQ(PlayingClip(radio), "clip_1");
    EXPECT_EQ(Hits("/silence/2/song0.mp3"), 1);
    EXPECT_TRUE(fs::exists(radio->CachePath(0))); // cached all the same
    EXPECT_TRUE(radio->loadedClips.contains(0));
}

// Stop does not cancel a download. The song still reaches the disk, but its arrival must neither
// start playback nor change the label.
TEST_F(RadioManagerTest, ALoadEndingAfterStopOnlyCaches)
{
    RadioManager* radio = MakeRadio(server.Url("/playlist/2"));
    ASSERT_TRUE(Loaded(radio));
    radio->Play();
    radio->Stop();
    ASSERT_TRUE(Idle(radio));
    h.Step();
    EXPECT_EQ(PlayingClip(radio), "");
    EXPECT_TRUE(radio->stopped);
    EXPECT_EQ(Name(radio), RadioManager::kOff);
    EXPECT_TRUE(fs::exists(radio->CachePath(0)));
}

TEST_F(RadioManagerTest, ASongThatEndsAdvancesOnceEvenWhenTheNextFails)
{
    std::string list = ServePlaylist(
        "mixed.txt", {server.Url("/silence/0.5/a.mp3"), server.Url("/status/404"), server.Url("/silence/0.5/c.mp3")});
    RadioManager* radio = MakeRadio(list);
    ASSERT_TRUE(Loaded(radio));
    radio->Play();
    ASSERT_TRUE(StepUntil([&] { return PlayingClip(radio) == "clip_0"; }));
    // The index alone is not enough: it already reads 1 while the failing request is still on its
    // way.
    ASSERT_TRUE(StepUntil([&] { return radio->currentMusicIndex == 1 && radio->loading().empty(); }));
    h.StepSeconds(3.0f); // a finished song and a failed advance: silence, no retries
    EXPECT_EQ(radio->currentMusicIndex, 1);
    // The flag stays set after the failed advance, and together with the single request counted
    // below it shows that the radio moved on once and then waited.
    EXPECT_TRUE(radio->tryNext);
    EXPECT_EQ(Hits("/status/404"), 1);
    EXPECT_EQ(Name(radio), RadioManager::kTuning);
    radio->NextMusic(); // a button press moves on again
    ASSERT_TRUE(StepUntil([&] { return PlayingClip(radio) == "clip_2"; }));
}

TEST_F(RadioManagerTest, PauseResumeAndStopLabels)
{
    RadioManager* radio = MakeRadio(server.Url("/playlist/1"));
    ASSERT_TRUE(Loaded(radio));
    std::string before = Name(radio);
    radio->Pause(); // nothing plays, nothing paused
    EXPECT_EQ(Name(radio), before);
    EXPECT_FALSE(radio->paused);
    radio->Play();
    ASSERT_TRUE(StepUntil([&] { return PlayingClip(radio) == "clip_0"; }));
    radio->Pause();
    EXPECT_EQ(Name(radio), RadioManager::kPaused);
    EXPECT_EQ(radio->buttonPlay->sprite, radio->IconPlay);
    float at = radio->trackTime;
    h.StepSeconds(0.5f);
    // An exact comparison of floats works here because a paused radio must not touch the time at
    // all.
    EXPECT_EQ(radio->trackTime, at);
    EXPECT_FALSE(radio->tryNext); // a paused song does not advance
    // The same call resumes a paused song, so Pause acts as a toggle.
    radio->Pause();
    EXPECT_EQ(Name(radio), RadioManager::kPlaying);
    EXPECT_EQ(radio->buttonPlay->sprite, radio->IconPause);
    radio->Stop();
    EXPECT_EQ(Name(radio), RadioManager::kOff);
    EXPECT_TRUE(radio->stopped);
    EXPECT_EQ(PlayingClip(radio), "");
}

TEST_F(RadioManagerTest, BadDownloadsLogAndLeaveNoSongFile)
{
    // One kind of failure per entry: an error status, a body that is no MP3, too many bytes, a
    // stalled reply, a redirect, a scheme other than the web's, and a port where nobody listens.
    std::vector<std::string> songs = {server.Url("/status/404"),
                                      server.Url("/notmp3.mp3"),
                                      server.Url("/bigchunked/300000"),
                                      server.Url("/stall"),
                                      server.Url("/redirect-file"),
                                      "file:///etc/hostname",
                                      "http://127.0.0.1:" + std::to_string(testsupport::UnusedLocalPort()) + "/a"};
    RadioManager* radio = MakeRadio(ServePlaylist("bad.txt", songs));
    ASSERT_TRUE(Loaded(radio));
    for (int i = 0; i < static_cast<int>(songs.size()); ++i)
    {
        SCOPED_TRACE(songs[static_cast<std::size_t>(i)]);
        // Empties the log so that the count of one error below belongs to this song alone.
        h.ClearLog();
        radio->PlayMusic(i, 0.0f);
        ASSERT_TRUE(Idle(radio));
        EXPECT_EQ(h.CountLog(LogKind::Error), 1);
        EXPECT_TRUE(h.LogContains("Erro ao baixar música: "));
        EXPECT_FALSE(fs::exists(radio->CachePath(i)));
        EXPECT_FALSE(fs::exists(radio->CachePath(i) + ".part"));
        EXPECT_FALSE(radio->loadedClips.contains(i));
        EXPECT_EQ(PlayingClip(radio), "");
    }
}

TEST_F(RadioManagerTest, AFailedPlaylistKeepsTheRadioEmpty)
{
    RadioManager* radio = MakeRadio(server.Url("/status/404"));
    // Waits for the log line, because a failed request brings no loaded playlist to wait for.
    ASSERT_TRUE(StepUntil([&] { return h.LogContains("Erro ao carregar playlist: HTTP 404"); }));
    EXPECT_TRUE(radio->musicUrls.empty());
    // With zero songs there is no index to wrap to, so these calls must return without starting a
    // load.
    radio->NextMusic();
    radio->PreviousMusic();
    radio->Play();
    EXPECT_TRUE(radio->loading().empty());
}

TEST_F(RadioManagerTest, AnEmptyPlaylistMakesNextAndPreviousDoNothing)
{
    // An empty list still counts as loaded, unlike the failed one in the test before.
    RadioManager* radio = MakeRadio(ServePlaylist("empty.txt", {}));
    ASSERT_TRUE(Loaded(radio));
    EXPECT_TRUE(h.LogContains("Playlist carregada com 0 músicas."));
    std::string before = Name(radio);
    radio->NextMusic();
    radio->PreviousMusic();
    EXPECT_EQ(Name(radio), before);
    EXPECT_EQ(radio->currentMusicIndex, 0);
}

TEST_F(RadioManagerTest, WithoutAnAddressTheScreenAsksForOne)
{
    RadioManager* radio = MakeRadio("");
    EXPECT_EQ(Name(radio), RadioManager::kNoPlaylist);
    EXPECT_FALSE(radio->playlistLoaded());
    // A missing address is an ordinary state: it shows a prompt and logs no error.
    EXPECT_EQ(h.CountLog(LogKind::Error), 0);
}

TEST_F(RadioManagerTest, SavingStoresOnlyAWebAddress)
{
    RadioManager* radio = MakeRadio("");
    // A null second value means the text must be refused. The accepted one is stored without the
    // blanks and line break around it.
    const std::pair<const char*, const char*> cases[] = {
        {"", nullptr},
        {"   ", nullptr},
        {"file:///etc/passwd", nullptr},
        {"lista.txt", nullptr},
        {"  https://example.org/lista.txt \n", "https://example.org/lista.txt"},
    };
    for (const auto& [typed, stored] : cases)
    {
        SCOPED_TRACE(typed);
        // One radio serves all the cases, so the key saved by an earlier one must go before HasKey
        // can speak for this one.
        PlayerPrefs::DeleteKey(RadioManager::kPlaylistKey);
        h.StepSeconds(Toast::kDefaultSeconds + 0.5f); // the last case's toast has gone
        ASSERT_EQ(Toast::current(), "");
        radio->playlistInputField->SetText(typed);
        radio->SavePlayList();
        if (stored)
        {
            EXPECT_EQ(PlayerPrefs::GetString(RadioManager::kPlaylistKey), stored);
            EXPECT_EQ(radio->playlistInputField->text(), stored);
            EXPECT_EQ(Toast::current(), "");
        }
        else
        {
            EXPECT_FALSE(PlayerPrefs::HasKey(RadioManager::kPlaylistKey));
            EXPECT_EQ(Toast::current(), RadioManager::kBadUrl);
        }
    }
}

TEST_F(RadioManagerTest, AWorldRadioTakesTheMusicOverAndGivesItBack)
{
    RadioManager* radio = MakeRadio(server.Url("/playlist/1"));
    radio->startClip = AudioClip::Create("start", 4800, 1, 48000, false, nullptr);
    ASSERT_TRUE(Loaded(radio));
    radio->Play();
    ASSERT_TRUE(StepUntil([&] { return PlayingClip(radio) == "clip_0"; }));
    // Kept now, because PlayRadioHere replaces the radio's source and StopRadioHere must bring
    // back this very one.
    AudioSource* own = radio->musicAudioSource.get();

    GameObject* box = GameObject::Create("FarmhouseRadio");
    box->transform()->SetPosition({5, 0, 0});
    auto* here = box->AddComponent<Radio3D>();
    // The test sets neither the source nor the manager; Radio3D has to provide both itself by the
    // end of this frame.
    h.Step();
    AudioSource* s = here->source.get();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(here->radioManager.get(), radio);
    EXPECT_EQ(s->spatialBlend, 1.0f);
    EXPECT_EQ(s->minDistance, 0.5f);
    EXPECT_EQ(s->maxDistance, 1.0f);
    EXPECT_EQ(s->rolloffMode, AudioRolloffMode::Logarithmic);

    here->PlayRadioHere();
    EXPECT_FALSE(own->isPlaying());
    EXPECT_EQ(radio->musicAudioSource.get(), s);
    EXPECT_EQ(PlayingClip(radio), "clip_0"); // in memory: plays here at once
    EXPECT_EQ(Name(radio), RadioManager::kPlaying);

    here->StopRadioHere();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(Name(radio), RadioManager::kOff);
    EXPECT_EQ(radio->musicAudioSource.get(), own);
}
} // namespace
