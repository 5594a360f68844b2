#include "engine/content/Resources.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/content/SceneLoader.h"
#include "engine/reflect/JsonText.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

namespace engine
{
namespace fs = std::filesystem;

namespace
{
std::string& contentDir()
{
    static std::string dir = "content";
    return dir;
}
std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>>& cache()
{
    static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> c;
    return c;
}
std::map<std::string, std::shared_ptr<Json>>& jsonCache()
{
    static std::map<std::string, std::shared_ptr<Json>> c;
    return c;
}

bool SafeRelative(const std::string& path)
{
    if (path.empty() || path[0] == '/' || path[0] == '\\' || path.find('\\') != std::string::npos)
        return false;
    for (const auto& part : fs::path(path))
        if (part == "..")
            return false;
    return true;
}
} // namespace

std::string Template::name() const
{
    if (tree.is_object() && tree.contains("name") && tree["name"].is_string())
        return tree["name"].get<std::string>();
    return fs::path(assetPath).filename().string();
}

std::unordered_map<std::type_index, Resources::Loader>& Resources::loaders()
{
    static std::unordered_map<std::type_index, Loader> l;
    return l;
}

std::unordered_map<std::type_index, Resources::InlineLoader>& Resources::inlineLoaders()
{
    static std::unordered_map<std::type_index, InlineLoader> l;
    return l;
}

void Resources::SetContentDir(const std::string& dir)
{
    contentDir() = dir;
    ClearCache();
}

const std::string& Resources::ContentDir() { return contentDir(); }

void Resources::ClearCache()
{
    cache().clear();
    jsonCache().clear();
}

std::string Resources::Resolve(const std::string& path, const std::string& extension)
{
    if (!SafeRelative(path))
    {
        Log::Warning("Resource path refused: '" + path + "'");
        return {};
    }
    std::string rel = path;
    if (!extension.empty() && fs::path(rel).extension() != extension)
        rel += extension;
    return (fs::path(contentDir()) / rel).string();
}

bool Resources::Exists(const std::string& path, const std::string& extension)
{
    std::string full = Resolve(path, extension);
    std::error_code ec;
    return !full.empty() && fs::is_regular_file(full, ec);
}

std::shared_ptr<Json> Resources::ReadJson(const std::string& path)
{
    auto it = jsonCache().find(path);
    if (it != jsonCache().end())
        return it->second;
    std::string full = Resolve(path, ".json");
    if (full.empty())
        return nullptr;
    std::ifstream in(full, std::ios::binary);
    if (!in)
    {
        Log::Error("Cannot read " + full);
        return nullptr;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
    {
        Log::Error("Cannot read " + full);
        return nullptr;
    }
    auto j = std::make_shared<Json>();
    std::string error;
    if (!JsonText::Parse(text, *j, error, true))
    {
        Log::Error(full + " (" + path + "): not valid JSON: " + error);
        return nullptr;
    }
    jsonCache()[path] = j;
    return j;
}

std::shared_ptr<Asset> Resources::LoadTyped(std::type_index type, const std::string& path)
{
    auto key = std::make_pair(type, path);
    auto it = cache().find(key);
    if (it != cache().end())
        return it->second;
    auto l = loaders().find(type);
    if (l == loaders().end())
    {
        Log::Warning("No loader for the kind of resource '" + path + "'");
        return nullptr;
    }
    if (!SafeRelative(path))
    {
        Log::Warning("Resource path refused: '" + path + "'");
        return nullptr;
    }
    std::shared_ptr<Asset> a = l->second(path);
    if (a)
    {
        a->assetPath = path;
        cache()[key] = a;
    }
    return a;
}

std::shared_ptr<Asset> Resources::LoadInline(std::type_index type, const Json& in, ReadContext& ctx)
{
    auto l = inlineLoaders().find(type);
    if (l == inlineLoaders().end())
    {
        ctx.Warn("this kind of asset cannot be written inline; give its content path");
        return nullptr;
    }
    return l->second(in, ctx);
}

Json WriteAssetRef(const std::shared_ptr<Asset>& asset, WriteContext& ctx)
{
    if (!asset)
        return nullptr;
    if (ctx.sharedAssets)
    {
        auto& table = *ctx.sharedAssets;
        for (std::size_t i = 0; i < table.size(); ++i)
            if (table[i] == asset)
                return Json{{"$asset", i}};
        table.push_back(asset);
        return Json{{"$asset", table.size() - 1}};
    }
    if (asset->assetPath.empty())
        return nullptr; // made at run time; nothing in content names it
    return asset->assetPath;
}

std::shared_ptr<Asset> ReadAssetRef(const Json& in, std::type_index type, ReadContext& ctx)
{
    if (in.is_string())
    {
        auto a = Resources::LoadTyped(type, in.get<std::string>());
        if (!a)
            ctx.Warn("no resource '" + in.get<std::string>() + "'");
        return a;
    }
    if (in.is_object() && in.contains("$asset"))
    {
        std::size_t i = in["$asset"].is_number_unsigned() ? in["$asset"].get<std::size_t>() : SIZE_MAX;
        if (ctx.sharedAssets && i < ctx.sharedAssets->size())
            return (*ctx.sharedAssets)[i];
        ctx.Warn("asset reference outside a copy");
        return nullptr;
    }
    if (in.is_object())
        return Resources::LoadInline(type, in, ctx);
    ctx.Warn("expected a content path");
    return nullptr;
}

GameObject* Instantiate(const Template& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent)
{
    Scene* scene = parent ? parent->gameObject()->scene() : SceneManager::GetActiveScene();
    if (!scene)
    {
        Log::Error("Instantiate with no open scene");
        return nullptr;
    }
    // The pose goes on before anything wakes, so Awake and OnEnable see where the copy stands.
    Json tree = original.tree;
    WriteContext wc;
    Codec<Vector3>::Write(tree["position"], position, wc);
    Codec<Quaternion>::Write(tree["rotation"], rotation, wc);
    tree["name"] = original.name();
    GameObject* g = BuildObject(*scene, tree, parent, "templates:" + original.assetPath);
    if (g && parent)
    {
        // Pose given in world space.
        g->transform()->SetPosition(position);
        g->transform()->SetRotation(rotation);
    }
    return g;
}

GameObject* Instantiate(const Template& original, Transform* parent)
{
    Scene* scene = parent ? parent->gameObject()->scene() : SceneManager::GetActiveScene();
    if (!scene)
        return nullptr;
    Json tree = original.tree;
    tree["name"] = original.name();
    return BuildObject(*scene, tree, parent, "templates:" + original.assetPath);
}

GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent)
{
    if (!original)
        return nullptr;
    std::vector<std::shared_ptr<Asset>> shared;
    Json tree = SerializeObject(*original, &shared);
    WriteContext wc;
    Codec<Vector3>::Write(tree["position"], position, wc);
    Codec<Quaternion>::Write(tree["rotation"], rotation, wc);
    Scene* scene = parent ? parent->gameObject()->scene() : original->scene();
    GameObject* g = BuildObject(*scene, tree, parent, "copy:" + original->name(), &shared);
    if (g && parent)
    {
        g->transform()->SetPosition(position);
        g->transform()->SetRotation(rotation);
    }
    return g;
}

GameObject* Instantiate(const GameObject* original, Transform* parent)
{
    if (!original)
        return nullptr;
    std::vector<std::shared_ptr<Asset>> shared;
    Json tree = SerializeObject(*original, &shared);
    Scene* scene = parent ? parent->gameObject()->scene() : original->scene();
    return BuildObject(*scene, tree, parent, "copy:" + original->name(), &shared);
}

void InitContent(const std::string& dir)
{
    Resources::SetContentDir(dir);
    Resources::RegisterLoader<Template>(
        [](const std::string& path) -> std::shared_ptr<Asset>
        {
            auto j = Resources::ReadJson(path);
            if (!j)
                return nullptr;
            auto t = std::make_shared<Template>();
            t->tree = j->is_object() && j->contains("object") ? (*j)["object"] : *j;
            if (!t->tree.is_object())
            {
                Log::Warning(path + ": a template holds one object");
                return nullptr;
            }
            return t;
        });
    RegisterType<Transform>();
    RegisterType<Behaviour>();
    Layers::Reset();
    Layers::LoadFile((fs::path(dir) / "layers.json").string());
    std::vector<SceneEntry> entries;
    if (auto idx = Resources::ReadJson("scenes/index"); idx && idx->is_object() && (*idx)["scenes"].is_array())
    {
        for (const Json& e : (*idx)["scenes"])
            if (e.is_object() && e.contains("name") && e.contains("file") && e["name"].is_string() &&
                e["file"].is_string())
                entries.push_back({e["name"].get<std::string>(), e["file"].get<std::string>()});
            else
                Log::Warning("scenes/index.json: bad entry " + e.dump());
    }
    else
        Log::Warning("No scene list at " + dir + "/scenes/index.json");
    if (SceneManager* sm = SceneManager::Instance())
        sm->SetSceneList(std::move(entries));
}
} // namespace engine
