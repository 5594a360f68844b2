#pragma once
#include <array>
#include <string>

#include "engine/math/Color.h"

/// The twelve ground kinds of the index map, in table order: a texel's colour names its ground.
struct GroundTypes
{
    static constexpr int kCount = 12;
    static const std::array<engine::Rgba8, kCount> TextureIDs;
    static const std::array<std::string, kCount> TextureNames;
    static inline const std::string kNull = "Null";

    /// True when R, G and B each differ by at most tolerance; alpha is not compared.
    static bool CompareColors(engine::Rgba8 a, engine::Rgba8 b, int tolerance);
    /// The first table row within tolerance 5 of the colour, or -1.
    static int IndexOf(engine::Rgba8 color);
    /// The ground name of a colour, "Null" when it matches no row.
    static const std::string& NameOf(engine::Rgba8 color);
};
