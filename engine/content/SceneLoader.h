#pragma once
#include <string>

#include "engine/reflect/TypeInfo.h"

namespace engine
{
class Scene;
class GameObject;
class Transform;

/// Points the content folder at dir: resources, layers (layers.json), the scene list (scenes/index.json)
/// and the engine's own component types.
void InitContent(const std::string& contentDir);

/// Builds a scene file (path relative to the content folder) into scene: every object is created and gets
/// its fields, then every component wakes (Awake), then the active ones are enabled. Bad entries are logged
/// with the file and field, and skipped.
bool LoadSceneFile(Scene& scene, const std::string& file);

/// Builds one object tree (scene-file form) under parent, waking it inside the call.
/// References without a leading '/' are relative to the tree's root.
GameObject* BuildObject(Scene& scene, const Json& tree, Transform* parent, const std::string& file,
                        const std::vector<std::shared_ptr<class Asset>>* sharedAssets = nullptr);

/// Writes a live object tree in scene-file form; references inside the tree stay inside a copy built from it.
Json SerializeObject(const GameObject& root, std::vector<std::shared_ptr<class Asset>>* sharedAssets);
} // namespace engine
