#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/net/HttpRequest.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

/// The music radio: loads a plain-text playlist (one song address a line) when the map starts, downloads each
/// song once into the cache and plays it from there. The music comes from the manager's own source unless a
/// world radio has taken it over.
class RadioManager : public engine::Behaviour
{
    ENGINE_COMPONENT(RadioManager, engine::Behaviour)
  public:
    static constexpr const char* kPlaylistKey = "Playlist_URL";

    engine::Ref<engine::AudioSource> musicAudioSource;
    std::shared_ptr<engine::AudioClip> startClip;
    engine::Ref<engine::Text> trackInfoName;
    engine::Ref<engine::Text> trackInfoTime;
    engine::Ref<engine::Image> buttonPlay;
    std::string IconPlay;
    std::string IconPause;
    engine::Ref<engine::InputField> playlistInputField;
    engine::Ref<engine::Button> playMusicOnPlayer;
    engine::Ref<engine::Slider> slider_volume;
    /// The screen's panel, opened and closed by its own button so it covers the view only when asked.
    engine::Ref<engine::GameObject> radioPanel;
    /// Used when the player has stored no address; content.
    std::string defaultPlaylistUrl;

    std::string playlistUrl;
    std::vector<std::string> musicUrls;
    int currentMusicIndex = 0;
    /// Limits of the playlist and song downloads (tests tighten them).
    engine::HttpOptions downloadOptions;
    std::map<int, std::shared_ptr<engine::AudioClip>> loadedClips;
    bool stopped = true;
    bool paused = false;
    bool tryNext = false;
    float trackTime = 0.0f;
    float trackTotalTime = 0.0f;
    float timeCounter = 0.0f;

    static void Reflect(engine::TypeInfo<RadioManager>& type);

    void Play();
    void Pause();
    void Stop();
    void NextMusic();
    void PreviousMusic();
    void SetURLPlayList(std::string url);
    void SavePlayList();
    void DefaultSource();
    void ChangeAudioSourceRadio(engine::AudioSource* source);
    void ToggleScreen();
    void PlayMusic(int index, float timeToStart);
    engine::Routine LoadPlaylistFromUrl(std::string url, bool play);
    engine::Routine LoadAndPlayMusic(std::string url, float timeToStart, int index);

    bool playlistLoaded() const { return playlistLoaded_; }
    /// Where song index of the current playlist is cached: a folder named by the playlist address's digest.
    std::string CachePath(int index) const;
    /// Song loads under way, by song number.
    const std::set<int>& loading() const { return loading_; }

    /// Splits a playlist at every line feed and carriage return, dropping empty pieces.
    static std::vector<std::string> SplitPlaylist(const std::string& text);
    /// "mm:ss" of the time within its hour.
    static std::string FormatTime(float seconds);

    static constexpr const char* kPlaying = "Rorir Avi";
    static constexpr const char* kPaused = "Rorir Avi - Modo Pause";
    static constexpr const char* kOff = "Desligado";
    static constexpr const char* kTuning = "Sintonizando...";
    static constexpr const char* kNoPlaylist = "Sem playlist: digite uma url e salve.";
    static constexpr const char* kBadUrl = "Para salvar, coloque uma url válida.";

  protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    engine::HttpRequest* Track(std::shared_ptr<engine::HttpRequest> request);
    std::shared_ptr<engine::HttpRequest> Untrack(const engine::HttpRequest* request);
    void OnPlaylist(const std::shared_ptr<engine::HttpRequest>& request, bool play);
    engine::HttpRequest* BeginSongLoad(const std::string& url, int index);
    void EndSongLoad(bool fromCache, const std::shared_ptr<engine::HttpRequest>& request, float timeToStart, int index);
    void StartSong(int index, float timeToStart);
    std::shared_ptr<engine::AudioClip> StoreSong(const engine::HttpRequest& request, const std::string& path);
    void SetName(const std::string& text);
    void SetIcon(const std::string& sprite);
    void SetVolume(float volume);
    void Unbind();

    bool playlistLoaded_ = false;
    bool wantPlay_ = false; // a song was asked for and Stop has not been pressed since
    std::set<int> loading_;
    std::vector<std::shared_ptr<engine::HttpRequest>> requests_;
    int sliderListener_ = 0;
    int buttonListener_ = 0;
};
