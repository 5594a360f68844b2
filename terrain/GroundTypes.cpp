/*
 * Translates index map colours to ground names through two parallel arrays, so a row must hold the
 * same position in both.
 */
#include "terrain/GroundTypes.h"

#include <cstdlib>

using engine::Rgba8;

const std::array<Rgba8, GroundTypes::kCount> GroundTypes::TextureIDs = {
    Rgba8(255, 0, 0),   Rgba8(0, 255, 0),   Rgba8(0, 0, 255),     Rgba8(255, 255, 0),
    Rgba8(0, 255, 255), Rgba8(255, 0, 255), Rgba8(255, 128, 0),   Rgba8(128, 0, 255),
    Rgba8(0, 128, 255), Rgba8(0, 255, 128), Rgba8(255, 255, 255), Rgba8(128, 128, 128)};

const std::array<std::string, GroundTypes::kCount> GroundTypes::TextureNames = {
    "Grass1", "Grass2",        "FieldDirt", "PlanterDirt",   "PlowDirt",   "Concrete",
    "Mud",    "HarvestedDirt", "GrassRock", "ConcreteTiles", "NormalDirt", "Asphalt"};

bool GroundTypes::CompareColors(Rgba8 a, Rgba8 b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

int GroundTypes::IndexOf(Rgba8 color)
{
    // The first match wins, so row order would matter if two colours lay within reach of each
    // other. (250, 4, 0) is within 5 of row 0 and gives 0.
    for (int i = 0; i < kCount; ++i)
        if (CompareColors(color, TextureIDs[static_cast<std::size_t>(i)], 5))
            return i;
    return -1;
}

const std::string& GroundTypes::NameOf(Rgba8 color)
{
    int i = IndexOf(color);
    // Both results are static strings, so the returned reference stays valid.
    return i < 0 ? kNull : TextureNames[static_cast<std::size_t>(i)];
}
