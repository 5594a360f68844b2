#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/math/Quaternion.h"
#include "engine/reflect/Asset.h"
#include "engine/reflect/TypeInfo.h"

namespace engine
{
class GameObject;
class Transform;

/// An object tree kept as data (a template); Instantiate builds copies of it.
class Template : public Asset
{
  public:
    Json tree; ///< one object as a scene file writes it
    std::string name() const;
};

/// Loads content by path from the content folder ("Animals/Cow", "templates/Tractor").
/// Paths never leave the folder: ".." and absolute paths are refused.
class Resources
{
  public:
    using Loader = std::function<std::shared_ptr<Asset>(const std::string& path)>;

    /// Registers how to load one asset type; the loader gets the checked path.
    template <class T> static void RegisterLoader(Loader loader)
    {
        loaders()[std::type_index(typeid(T))] = std::move(loader);
    }
    /// How to make one asset type from an inline JSON object in a scene file.
    using InlineLoader = std::function<std::shared_ptr<Asset>(const Json& in, ReadContext& ctx)>;
    template <class T> static void RegisterInlineLoader(InlineLoader loader)
    {
        inlineLoaders()[std::type_index(typeid(T))] = std::move(loader);
    }
    static std::shared_ptr<Asset> LoadInline(std::type_index type, const Json& in, ReadContext& ctx);

    template <class T> static std::shared_ptr<T> Load(const std::string& path)
    {
        return std::dynamic_pointer_cast<T>(LoadTyped(std::type_index(typeid(T)), path));
    }
    static std::shared_ptr<Asset> LoadTyped(std::type_index type, const std::string& path);
    /// A data record (JSON file) read straight into T; null with a log line when missing or bad.
    template <class T> static std::shared_ptr<T> LoadRecord(const std::string& path)
    {
        auto j = ReadJson(path);
        if (!j)
            return nullptr;
        auto out = std::make_shared<T>();
        ReadContext ctx;
        ctx.file = path;
        FromJson(*j, *out, ctx);
        return out;
    }

    /// Full file name for a content path with an extension; empty when the path is refused.
    static std::string Resolve(const std::string& path, const std::string& extension);
    static bool Exists(const std::string& path, const std::string& extension);
    static std::shared_ptr<Json> ReadJson(const std::string& path);
    static void ClearCache();
    static void SetContentDir(const std::string& dir);
    static const std::string& ContentDir();

  private:
    static std::unordered_map<std::type_index, Loader>& loaders();
    static std::unordered_map<std::type_index, InlineLoader>& inlineLoaders();
};

/// Builds a copy of a template at a pose; Awake and OnEnable run inside the call, Start before its first Update.
GameObject* Instantiate(const Template& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const Template& original, Transform* parent = nullptr);
/// Copies a live object tree (its reflected fields); references inside the tree point into the copy.
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
} // namespace engine
