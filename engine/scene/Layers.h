#pragma once
#include <initializer_list>
#include <string>

namespace engine
{
/// 32 named layers from content/layers.json; a collision matrix says which pairs touch.
class Layers
{
  public:
    static int NameToLayer(const std::string& name); ///< -1 when unknown
    static std::string LayerToName(int layer);
    static void SetName(int layer, const std::string& name);
    static bool Collide(int a, int b);
    static void SetCollide(int a, int b, bool on);
    /// Restores the built-in names (Default 0, TransparentFX 1, Ignore Raycast 2, Water 4, UI 5).
    static void Reset();
    /// Reads {"layers": {"0": "Default", ...}, "ignore": [["A","B"], ...]}; logs and keeps defaults on errors.
    static void LoadFile(const std::string& path);
};

/// A set of layers as bits.
struct LayerMask
{
    unsigned int value = 0xFFFFFFFFu;

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(unsigned int v) : value(v) {}
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value & (1u << layer)) != 0; }
    static LayerMask GetMask(std::initializer_list<const char*> names);
    static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }
    static constexpr LayerMask Nothing() { return LayerMask(0u); }
    bool operator==(const LayerMask&) const = default;
};
} // namespace engine
