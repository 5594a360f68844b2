/*
 * Rasterises the layout in layers: the base ground fills the square, patches go over it and roads
 * over both. Later shapes overwrite earlier ones, so the order of the loops and of the lists
 * decides which ground shows. Names become colours through one table.
 */
#include "terrain/GroundMap.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/runtime/Log.h"

using namespace engine;

namespace
{
// The ground types every map's index map uses, by their fixed colours.
const std::pair<const char*, Rgba8> kGroundTypes[] = {
    {"Grass1", {255, 0, 0, 255}},          {"Grass2", {0, 255, 0, 255}},          {"FieldDirt", {0, 0, 255, 255}},
    {"PlanterDirt", {255, 255, 0, 255}},   {"PlowDirt", {0, 255, 255, 255}},      {"Concrete", {255, 0, 255, 255}},
    {"Mud", {255, 128, 0, 255}},           {"HarvestedDirt", {128, 0, 255, 255}}, {"GrassRock", {0, 128, 255, 255}},
    {"ConcreteTiles", {0, 255, 128, 255}}, {"NormalDirt", {255, 255, 255, 255}},  {"Asphalt", {128, 128, 128, 255}},
};

// An unknown name is logged with its file and painted as Grass1, so a misspelt ground does not
// stop the map from being built.
Rgba8 Checked(const std::string& ground, const std::string& file)
{
    Rgba8 c;
    if (GroundMap::ColorOf(ground, c))
        return c;
    Log::Warning("Terrain data '" + file + "': unknown ground type '" + ground + "', using Grass1");
    GroundMap::ColorOf("Grass1", c);
    return c;
}
} // namespace

bool GroundMap::ColorOf(const std::string& ground, Rgba8& out)
{
    for (const auto& [name, color] : kGroundTypes)
        if (ground == name)
        {
            out = color;
            return true;
        }
    return false;
}

std::shared_ptr<Texture2D> GroundMap::Paint(const TerrainData& data, const std::string& file)
{
    const int n = data.groundResolution;
    std::vector<Rgba8> px(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), Checked(data.ground, file));
    const Vector2 half = data.size * 0.5f;
    // Texel centre to terrain-local (x, z): both axes run opposite to the texture's.
    auto world = [&](int i, int j)
    {
        // Sampled at the texel centre and mirrored: with n = 4 and a width of 100, i = 0 gives u =
        // 0.125 and x = 50 - 12.5 = 37.5.
        float u = (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
        float v = (static_cast<float>(j) + 0.5f) / static_cast<float>(n);
        return Vector2(half.x - u * data.size.x, half.y - v * data.size.y);
    };
    for (const TerrainData::GroundPatch& patch : data.patches)
    {
        Rgba8 c = Checked(patch.ground, file);
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
            {
                Vector2 p = world(i, j);
                if (p.x >= patch.min.x && p.x <= patch.max.x && p.y >= patch.min.y && p.y <= patch.max.y)
                    px[static_cast<std::size_t>(j) * n + i] = c;
            }
    }
    for (const TerrainData::Road& road : data.roads)
    {
        Rgba8 c = Checked(road.ground, file);
        // The square of half the width, compared with squared distances to spare a root per texel:
        // a width of 6 gives 9.
        float half2 = road.width * road.width * 0.25f;
        // Written as s + 1 < size because size - 1 would wrap round on an empty list. A road with
        // a single point paints nothing.
        for (std::size_t s = 0; s + 1 < road.points.size(); ++s)
        {
            Vector2 a = road.points[s], b = road.points[s + 1], ab = b - a;
            float len2 = Vector2::Dot(ab, ab);
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i)
                {
                    Vector2 p = world(i, j);
                    // Clamping to the segment gives rounded ends that close the gaps at bends. Two
                    // equal points would divide by zero, so they use t = 0 and paint a disc.
                    float t = len2 > 0.0f ? std::clamp(Vector2::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
                    Vector2 d = p - (a + ab * t);
                    if (Vector2::Dot(d, d) <= half2)
                        px[static_cast<std::size_t>(j) * n + i] = c;
                }
        }
    }
    auto tex = std::make_shared<Texture2D>(n, n, TextureFormat::RGBA32);
    tex->name = "GroundMap";
    // Point filtering keeps neighbouring ground colours from blending into a colour that names
    // neither.
    tex->filterMode = FilterMode::Point;
    tex->wrapMode = TextureWrapMode::Clamp;
    tex->SetPixels32(px);
    tex->Apply();
    return tex;
}
