#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/AnimationClip.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine
{
class GameObject;
class Transform;

/// Caps on what a model file may ask for. A .glb comes from outside (a picked file, a download), so every
/// size is checked against these before anything is allocated for it.
struct GlbLimits
{
    std::size_t maxFileBytes = 64u * 1024u * 1024u;
    std::size_t maxElements = 4u * 1024u * 1024u; ///< elements of one accessor
    std::size_t maxVertices = 4u * 1024u * 1024u; ///< over the whole model
    std::size_t maxIndices = 12u * 1024u * 1024u;
    std::size_t maxNodes = 65536;
    int maxImageSide = 4096;
    std::size_t maxImagePixels = 16u * 1024u * 1024u;
    std::size_t maxImageBytes = 64u * 1024u * 1024u; ///< all decoded images together
};

/// What the importer settings hold (set in a scene).
struct GlbImportSettings
{
    bool importMaterials = true;
    bool importAnimations = true;
    static void Reflect(TypeInfo<GlbImportSettings>& type);
};

/// A model read from .glb bytes, before it becomes scene objects.
struct GlbModel
{
    struct Node
    {
        std::string name;
        Vector3 position;
        Quaternion rotation = Quaternion::identity();
        Vector3 scale = Vector3::one();
        int mesh = -1;
        std::vector<int> children;
    };
    struct MeshPart
    {
        std::shared_ptr<Mesh> mesh; ///< one sub-mesh per primitive
        std::vector<int> materials; ///< per sub-mesh; -1 for the default material
    };
    std::vector<Node> nodes;
    std::vector<int> roots; ///< the scene's root nodes, in order
    std::vector<MeshPart> meshes;
    std::vector<std::shared_ptr<Material>> materials;
    /// Curves address nodes by child indices from the model's root object (whose children are the roots).
    std::vector<std::shared_ptr<AnimationClip>> clips;
};

/// Reads .glb bytes: checks the container (magic, version, length, chunks), then every buffer view, accessor,
/// stride, count, index and image against its buffer and the limits, and builds the model. On refusal
/// returns nothing and sets error to one line saying why.
std::optional<GlbModel> ReadGlb(std::span<const std::uint8_t> bytes, std::string& error,
                                const GlbImportSettings& settings = {}, const GlbLimits& limits = {});

/// Makes the model's scene objects: a root object named name whose direct children are the scene's root
/// nodes, node names kept, one MeshFilter and MeshRenderer on each mesh node.
GameObject* InstantiateGlb(const GlbModel& model, const std::string& name, Transform* parent = nullptr);

/// Reads and instantiates in one step; null and error on refusal.
GameObject* ImportGlb(std::span<const std::uint8_t> bytes, const std::string& name, std::string& error,
                      std::vector<std::shared_ptr<AnimationClip>>* clips = nullptr,
                      const GlbImportSettings& settings = {}, const GlbLimits& limits = {});
} // namespace engine
