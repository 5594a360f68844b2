/*
 * Turns .glb bytes into a scene object under the loader, taken from an address or from a file.
 * DownloadRoutine fetches, parses, optionally caches and places a model; ReadRoutine does the same
 * from disk without the caching. Both publish modelGLB and modelLoaded before they call back. A
 * failed transfer, parse or cache write answers a download's callbacks with empty values, whereas
 * a failed read is only logged, so its caller has to watch the routine end. Requests in flight sit
 * in requests_ so that OnDisable can abort them.
 */
#include "menus/GLTFLoader.h"

#include <filesystem>
#include <fstream>

#include "engine/assets/AnimationClip.h"
#include "engine/net/NetModule.h"
#include "engine/platform/Platform.h"
#include "engine/runtime/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/JsonFile.h"
#include "engine/storage/Paths.h"
#include "engine/text/Format.h"

using namespace engine;

std::string URLHashGenerator::GenerateSHA256Hash(const std::string& input)
{
    return platform::DigestHex(platform::DigestKind::Sha256, input);
}

std::string URLHashGenerator::GenerateMD5Hash(const std::string& input)
{
    return platform::DigestHex(platform::DigestKind::Md5, input);
}

// The same address gives the same name each time, but eight hexadecimal digits are only 32 bits,
// so uniqueness is not guaranteed.
std::string URLHashGenerator::ShortenHash(const std::string& url)
{
    return GenerateMD5Hash(GenerateSHA256Hash(url)).substr(0, 8);
}

void GLTFLoader::Reflect(TypeInfo<GLTFLoader>& type)
{
    type.Field("modelGLB", &GLTFLoader::modelGLB)
        .Field("importSettings", &GLTFLoader::importSettings)
        .Field("modelLoaded", &GLTFLoader::modelLoaded)
        .Field("errorLoad", &GLTFLoader::errorLoad)
        .Field("autoLoad", &GLTFLoader::autoLoad)
        .Field("fullPathFileGLB", &GLTFLoader::fullPathFileGLB)
        .Field("maxDownloadMegabytes", &GLTFLoader::maxDownloadMegabytes)
        .Field("downloadStallSeconds", &GLTFLoader::downloadStallSeconds);
}

std::string GLTFLoader::CacheFolder()
{
    return (std::filesystem::path(Paths::persistentDataPath()) / "CachedMods").string();
}

// The ".." test looks anywhere in the name, so "mod..2" is refused too. An embedded zero character
// is refused because it would end the path early in C-style file calls. An empty name passes.
bool GLTFLoader::CacheNameAllowed(const std::string& name)
{
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos && name.find('\0') == std::string::npos;
}

void GLTFLoader::Start()
{
    modelLoaded = false;
    if (autoLoad)
        LoadModel(fullPathFileGLB, "");
}

void GLTFLoader::OnDisable()
{
    // A loader that goes mid-download takes its transfers with it; its routines end with it too.
    for (auto& r : requests_)
        r->Abort();
    requests_.clear();
}

// Drops the routine's handle, so a caller learns the result from the callbacks or from the public
// state.
void GLTFLoader::LoadModel(const std::string& filepath, const std::string& cachedURL, SaveModelCallback callback,
                           ModelLoadedCallback loadedCallback)
{
    Log::Info("Loading Model in: " + filepath);
    DownloadAndSaveModelAsync(filepath, cachedURL, std::move(callback), std::move(loadedCallback));
}

RoutineHandle GLTFLoader::DownloadAndSaveModelAsync(const std::string& url, const std::string& cachedURL,
                                                    SaveModelCallback callback, ModelLoadedCallback loadedCallback)
{
    return StartCoroutine(DownloadRoutine(url, cachedURL, true, std::move(callback), std::move(loadedCallback)));
}

// Nothing is written to the cache and nobody is called back; the result shows in modelGLB and
// modelLoaded, and the object is named "GLTFModel".
RoutineHandle GLTFLoader::DownloadModelAsync(const std::string& url)
{
    return StartCoroutine(DownloadRoutine(url, "", false, nullptr, nullptr));
}

// The extension is added here but no folder is, so modelFileName has to carry its path already and
// must not end in ".qxv".
RoutineHandle GLTFLoader::DownloadModelFromCache(const std::string& modelFileName, ModelLoadedCallback loadedCallback)
{
    return StartCoroutine(ReadRoutine(modelFileName + ".qxv", std::move(loadedCallback)));
}

RoutineHandle GLTFLoader::DownloadModelFromFile(const std::string& modelPath, ModelLoadedCallback loadedCallback)
{
    return StartCoroutine(ReadRoutine(modelPath, std::move(loadedCallback)));
}

GameObject* GLTFLoader::Place(const GlbModel& model, const std::string& name, bool clipsOnlyWhenAny)
{
    GameObject* root = InstantiateGlb(model, name, nullptr);
    // The object is moved to the loader before it is parented, and its rotation is cleared
    // afterwards, so that it is zero relative to the loader and not to the world.
    root->transform()->SetPosition(transform()->position());
    root->transform()->SetParent(transform(), true);
    root->transform()->SetLocalRotation(Quaternion::identity());
    // Downloads pass false and get an Animation component even with no clips; file reads pass true
    // and get one only when there is something to play.
    if (!clipsOnlyWhenAny || !model.clips.empty())
    {
        // Each clip is added, made current, set to play once and played: the last one is left playing.
        auto* player = root->AddComponent<Animation>();
        for (const auto& clip : model.clips)
        {
            player->AddClip(clip, clip->name);
            player->SetClip(clip);
            clip->wrapMode = WrapMode::Once;
            player->Play();
        }
    }
    return root;
}

// The order protects the cache: the name is checked before any traffic, and the bytes are parsed
// before they are written. The parameters are taken by value because the routine outlives its
// caller's arguments.
Routine GLTFLoader::DownloadRoutine(std::string url, std::string cachedURL, bool save, SaveModelCallback callback,
                                    ModelLoadedCallback loadedCallback)
{
    // The callbacks can be captured by reference because they live in this routine's own frame, as
    // the lambda does.
    auto fail = [this, &callback, &loadedCallback](const std::string& why)
    {
        Log::Error("Model loader failed: Please check your internet connection.");
        if (!why.empty())
            Log::Error(why);
        errorLoad = true;
        lastSavedPath.clear();
        // The callers hear of the failure: no path and no model (never an older model).
        if (callback)
            callback("", "", "");
        if (loadedCallback)
            loadedCallback(nullptr);
    };
    // Only a saving download uses the name as a file name, so only then is it checked.
    if (save && !CacheNameAllowed(cachedURL))
    {
        Log::Error("Nome de cache recusado (sai da pasta CachedMods): " + cachedURL);
        if (callback || loadedCallback)
            fail("");
        co_return;
    }
    HttpOptions options;
    // Zero or negative settings count as 1. The cast comes before the multiplications, so they are
    // done in size_t and not in int: 64 gives 67108864 bytes.
    options.maxBytes = static_cast<std::size_t>(std::max(1, maxDownloadMegabytes)) * 1024u * 1024u;
    options.stallSeconds = std::max(1, downloadStallSeconds);
    auto request = Http::Get(url, options);
    requests_.push_back(request);
    while (!request->isDone())
    {
        Log::Info(Format(Culture::Invariant(), "Downloading {0}%", request->downloadProgress() * 100.0f));
        co_await NextFrame{};
    }
    // Removed as soon as the request is done, before its result is looked at, so no exit below
    // leaves a finished request in the list.
    std::erase(requests_, request);
    if (!request->succeeded())
    {
        fail(url + ": " + request->error());
        co_return;
    }
    std::string error;
    GlbLimits limits;
    // The parser gets the same size cap as the transfer, so a file that was allowed to arrive is
    // not refused for its length.
    limits.maxFileBytes = options.maxBytes;
    auto model = ReadGlb(request->data(), error, importSettings, limits);
    if (!model)
    {
        fail(url + ": " + error);
        co_return;
    }
    // The name "car" gives "car.qxv". Without saving, fullPath stays empty, and lastSavedPath with
    // it.
    std::string fullPath, fileName = cachedURL + ".qxv";
    if (save)
    {
        fullPath = (std::filesystem::path(CacheFolder()) / fileName).string();
        // A reference into the request's buffer, which the shared pointer keeps alive, so the
        // bytes are written without another copy.
        const auto& d = request->data();
        if (!JsonFile::WriteAtomic(fullPath, std::string_view(reinterpret_cast<const char*>(d.data()), d.size())))
        {
            fail("Não foi possível gravar " + fullPath);
            co_return;
        }
        Log::Info("Modelo salvo em: " + fullPath);
    }
    GameObject* root = Place(*model, cachedURL.empty() ? "GLTFModel" : cachedURL, false);
    Log::Info(Format(Culture::Invariant(), "<color=yellow>Anims: {0}</color>", static_cast<int>(model->clips.size())));
    // Set before the callbacks run, so they can already read the new model and path from the
    // loader. The save callback comes before the model callback.
    modelGLB = root;
    modelLoaded = true;
    lastSavedPath = fullPath;
    if (callback)
        callback(fullPath, fileName, url);
    if (loadedCallback)
        loadedCallback(root);
}

// Reads, parses and places the model without a pause, so a large file holds up the frame in which
// it runs.
Routine GLTFLoader::ReadRoutine(std::string path, ModelLoadedCallback loadedCallback)
{
    std::error_code ec;
    // With an error code a missing file is reported in ec and does not throw. The size means
    // nothing then, so ec is tested first.
    const auto size = std::filesystem::file_size(path, ec);
    GlbLimits limits;
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (ec)
        error = "Não foi possível ler " + path + ": " + ec.message();
    else if (size > limits.maxFileBytes)
        error = "Modelo .glb recusado: arquivo grande demais (" + std::to_string(size) + " bytes)";
    else
    {
        std::ifstream in(path, std::ios::binary);
        bytes.resize(static_cast<std::size_t>(size));
        // A file that shrank after its size was taken gives a short read, which fails here too.
        if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
            error = "Não foi possível ler " + path;
    }
    std::optional<GlbModel> model;
    if (error.empty())
        model = ReadGlb(bytes, error, importSettings, limits);
    // Also covers the errors found before parsing, since the model is then left empty.
    // loadedCallback is not called: FileExplorer relies on its watcher for this case.
    if (!model)
    {
        Log::Error(error + " (" + path + ")");
        co_return;
    }
    Log::Info(Format(Culture::Invariant(), "<color=red>ModelBytes: {0}</color>", static_cast<int>(bytes.size())));
    Log::Info(Format(Culture::Invariant(), "<color=yellow>Anims: {0}</color>", static_cast<int>(model->clips.size())));
    // The object takes the file's name without folder or extension: "/mods/car.glb" gives "car".
    GameObject* root = Place(*model, std::filesystem::path(path).stem().string(), true);
    modelGLB = root;
    modelLoaded = true;
    if (loadedCallback)
        loadedCallback(root);
    Log::Info(Format(Culture::Invariant(), "modelLoaded: {0}", modelLoaded));
    Log::Info("GLTFModel: " + root->name());
    co_await NextFrame{};
}
