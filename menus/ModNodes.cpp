/*
 * Turns a mod model's node tree into things the mod screens can use: collision shapes, indented
 * rows, parsed name fields and blended colours. AppendNames writes one dash per level, RowOf
 * counts those dashes back into a depth, and GradientKeyOf turns that depth into a time on the
 * 0..1 scale ColorGradient works on. Fields splits a node name at its bars, and ReadKeyNumber
 * reads the number out of one such field. The functions keep no state between calls.
 */
#include "menus/ModNodes.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/physics/MeshCollider.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace modnodes
{
namespace
{
// Checks renderer, filter and mesh before changing anything, so a node lacking one of them keeps
// its look and gains no collider.
bool MakeOne(Transform& t)
{
    auto* renderer = t.gameObject()->GetComponent<MeshRenderer>();
    auto* filter = t.gameObject()->GetComponent<MeshFilter>();
    if (!renderer || !filter || !filter->sharedMesh)
        return false;
    auto shape = std::make_shared<CollisionMesh>();
    shape->vertices = filter->sharedMesh->vertices();
    shape->triangles = filter->sharedMesh->triangles();
    auto* collider = t.gameObject()->AddComponent<MeshCollider>();
    collider->convex = true;
    collider->SetSharedMesh(shape);
    renderer->SetEnabled(false);
    return true;
}
} // namespace

int MakeHiddenConvexColliders(Transform& node)
{
    int made = 0;
    // Only direct children are tried; once a node has children, its own mesh is not used.
    if (node.childCount() > 0)
    {
        for (Transform* c : node.children())
            made += MakeOne(*c) ? 1 : 0;
        return made;
    }
    return MakeOne(node) ? 1 : 0;
}

Transform* Child(const Transform& parent, const std::string& name)
{
    for (Transform* c : parent.children())
        if (c->gameObject()->name() == name)
            return c;
    return nullptr;
}

TreeRow RowOf(const std::string& entry)
{
    TreeRow row;
    // Without a bar, find gives npos and substr keeps the whole entry. "--FL|pneu" yields depth 2
    // and text "FL".
    const std::string field = entry.substr(0, entry.find('|'));
    row.depth = static_cast<int>(std::count(field.begin(), field.end(), '-'));
    for (char ch : field)
        if (ch != '-')
            row.text += ch;
    return row;
}

void AppendNames(const Transform& parent, const std::string& indent, std::vector<std::string>& out)
{
    // Depth first without recursion: a model's nesting comes from a file.
    std::vector<std::pair<const Transform*, std::string>> stack{{&parent, indent}};
    while (!stack.empty())
    {
        // Copied out of the stack, since pop_back destroys the entry and emplace_back may move the
        // rest.
        auto [t, ind] = stack.back();
        stack.pop_back();
        out.push_back(ind + t->gameObject()->name());
        // Pushed in reverse so that the first child is popped first and siblings keep their order.
        for (auto it = t->children().rbegin(); it != t->children().rend(); ++it)
            stack.emplace_back(*it, ind + "-");
    }
}

float GradientKeyOf(int depth) { return depth >= 4 ? 1.0f : static_cast<float>(depth) * 0.25f; }

std::vector<std::string> Fields(const std::string& name)
{
    std::vector<std::string> out;
    std::size_t at = 0;
    while (true)
    {
        const std::size_t bar = name.find('|', at);
        // Empty fields are kept: "a||b" gives three, and an empty name gives one empty field.
        out.push_back(name.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
        if (bar == std::string::npos)
            break;
        at = bar + 1;
    }
    return out;
}

bool ReadKeyNumber(const std::string& field, float& out)
{
    const std::size_t eq = field.find('=');
    if (eq == std::string::npos || eq == 0)
        return false;
    std::string number = field.substr(eq + 1);
    // from_chars reads only a dot as the decimal mark, so "r=0,35" is parsed as "0.35".
    std::replace(number.begin(), number.end(), ',', '.');
    if (number.empty())
        return false;
    float v = 0.0f;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), v);
    // The whole text must be a number, so "r=0.35m" fails; from_chars also accepts "inf" and
    // "nan", which isfinite rejects. On failure out keeps its old value.
    if (ec != std::errc() || end != number.data() + number.size() || !std::isfinite(v))
        return false;
    out = v;
    return true;
}
} // namespace modnodes

void ColorGradient::Key::Reflect(TypeInfo<Key>& type) { type.Field("color", &Key::color).Field("time", &Key::time); }

void ColorGradient::Reflect(TypeInfo<ColorGradient>& type) { type.Field("colorKeys", &ColorGradient::colorKeys); }

Color ColorGradient::Evaluate(float t) const
{
    if (colorKeys.empty())
        return Color::white();
    if (t <= colorKeys.front().time)
        return colorKeys.front().color;
    // Relies on keys sorted by time. With keys at 0 and 0.5, t = 0.25 gives f = 0.5, an even mix.
    for (std::size_t i = 1; i < colorKeys.size(); ++i)
        if (t <= colorKeys[i].time)
        {
            const Key& a = colorKeys[i - 1];
            const Key& b = colorKeys[i];
            const float f = b.time > a.time ? (t - a.time) / (b.time - a.time) : 1.0f;
            return Color(a.color.r + (b.color.r - a.color.r) * f, a.color.g + (b.color.g - a.color.g) * f,
                         a.color.b + (b.color.b - a.color.b) * f, a.color.a + (b.color.a - a.color.a) * f);
        }
    return colorKeys.back().color;
}
