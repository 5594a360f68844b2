#pragma once
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/reflect/TypeInfo.h"

namespace engine
{
class Transform;
}

/// Rules the mod screens share: collision meshes from a model's collider node, the node tree's rows.
namespace modnodes
{
/// Each mesh child of node (or node itself when it has no children and a mesh) gets a convex mesh collider
/// and its renderer is switched off. Returns how many colliders were made.
int MakeHiddenConvexColliders(engine::Transform& node);

/// A direct child of parent by exact name, or null.
engine::Transform* Child(const engine::Transform& parent, const std::string& name);

/// One row of the node tree: the name's first "|" field without its dashes, and its depth (the dashes).
struct TreeRow
{
    std::string text;
    int depth = 0;
};
TreeRow RowOf(const std::string& entry);
/// Depth-first, parents first: indent + name for each node under (and including) parent.
void AppendNames(const engine::Transform& parent, const std::string& indent, std::vector<std::string>& out);
/// Where a row of that depth reads the gradient: 0, 0.25, 0.5, 0.75, then 1.
float GradientKeyOf(int depth);

/// A number after "=" in a field such as "r=0,35" or "r=0.35"; false when there is none.
bool ReadKeyNumber(const std::string& field, float& out);
/// The fields of a name split at "|".
std::vector<std::string> Fields(const std::string& name);
} // namespace modnodes

/// Colour keys along 0..1, evaluated by blending the two keys around a time.
struct ColorGradient
{
    struct Key
    {
        engine::Color color;
        float time = 0.0f;
        static void Reflect(engine::TypeInfo<Key>& type);
    };
    std::vector<Key> colorKeys;
    engine::Color Evaluate(float t) const;
    static void Reflect(engine::TypeInfo<ColorGradient>& type);
};
