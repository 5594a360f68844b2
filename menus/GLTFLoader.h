#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/GlbImport.h"
#include "engine/net/HttpRequest.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"

/// Short cache names and digests of addresses.
struct URLHashGenerator
{
    static std::string GenerateSHA256Hash(const std::string& input);
    static std::string GenerateMD5Hash(const std::string& input);
    /// The first 8 hexadecimal digits of the MD5 of the SHA-256 text of the address.
    static std::string ShortenHash(const std::string& url);
};

/// Turns a .glb model into a scene object under itself: from a picked file, from the model cache
/// (`CachedMods` in the data folder) or from an address, which is downloaded into the cache first.
/// Only a 2xx answer that reads as a .glb is a model: anything else is a failed download, reported with no
/// model, and never reaches the cache. Its routines end with it, and an unfinished download is dropped.
class GLTFLoader : public engine::Behaviour
{
    ENGINE_COMPONENT(GLTFLoader, engine::Behaviour)
  public:
    using SaveModelCallback =
        std::function<void(const std::string& filePath, const std::string& fileName, const std::string& fileurl)>;
    using ModelLoadedCallback = std::function<void(engine::GameObject* model)>;

    engine::Ref<engine::GameObject> modelGLB;
    engine::GlbImportSettings importSettings;
    bool modelLoaded = false;
    bool errorLoad = false;
    bool autoLoad = false;
    std::string fullPathFileGLB;
    /// Caps on a download: size and how long it may stall.
    int maxDownloadMegabytes = 64;
    int downloadStallSeconds = 20;

    static void Reflect(engine::TypeInfo<GLTFLoader>& type);

    void LoadModel(const std::string& filepath, const std::string& cachedURL, SaveModelCallback callback = nullptr,
                   ModelLoadedCallback loadedCallback = nullptr);
    /// The download, cache and import task; lastSavedPath holds its result once it ends.
    engine::RoutineHandle DownloadAndSaveModelAsync(const std::string& url, const std::string& cachedURL,
                                                    SaveModelCallback callback, ModelLoadedCallback loadedCallback);
    engine::RoutineHandle DownloadModelAsync(const std::string& url);
    engine::RoutineHandle DownloadModelFromCache(const std::string& modelFileName,
                                                 ModelLoadedCallback loadedCallback = nullptr);
    engine::RoutineHandle DownloadModelFromFile(const std::string& modelPath,
                                                ModelLoadedCallback loadedCallback = nullptr);
    /// The full path the last finished download task wrote; empty after a failure.
    std::string lastSavedPath;
    /// The cache folder, `CachedMods` in the data folder.
    static std::string CacheFolder();
    /// A cache name may not leave the cache folder: no separators, no "..".
    static bool CacheNameAllowed(const std::string& name);

  protected:
    void Start() override;
    void OnDisable() override;

  private:
    engine::Routine DownloadRoutine(std::string url, std::string cachedURL, bool save, SaveModelCallback callback,
                                    ModelLoadedCallback loadedCallback);
    engine::Routine ReadRoutine(std::string path, ModelLoadedCallback loadedCallback);
    /// Makes the model's objects, places them under the loader and plays the clips.
    engine::GameObject* Place(const engine::GlbModel& model, const std::string& name, bool clipsOnlyWhenAny);
    std::vector<std::shared_ptr<engine::HttpRequest>> requests_;
};
