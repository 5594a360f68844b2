/*
 * Turns a field's pixel list into the guidance line drawn on the ground, in two variants. Each
 * generator checks its inputs, fills a set of line rules, lets gps::ZigZagPixels choose the map
 * pixels, lifts them into the world through its own ToWorldPoint and hands the points to
 * ApplyLine. The bytes variant takes map size and terrain from SplatMapManager and its field from
 * the analyzer; the cached variant takes the splat texture from its caller and the terrain from
 * PlantManager. A failed input check leaves the old line standing, while an empty result clears
 * it.
 */
#include "gps/GPSLinesBytes.h"

#include <cmath>

#include "crops/PlantManager.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Log.h"
#include "engine/ui/Toast.h"
#include "gps/TerrainAnalyzerBytes.h"
#include "terrain/SplatMapManager.h"

using namespace engine;

namespace
{
/// Straight down from 1000 m with no limit that matters on a map.
constexpr float kRayLength = 10000.0f;

// Builds a whole InnerSet, sized by the field's bounding box, for a single answer; to test many
// points, keep one InnerSet as ZigZagPixels does.
bool LiteralInsideMargin(Vector2 p, const std::vector<Vector2>& fieldSet, float m, bool roundUp)
{
    gps::LineRules rules;
    rules.margin = m;
    rules.roundMarginUp = roundUp;
    return gps::InnerSet(fieldSet, rules).Contains(p.x, p.y);
}

// With the default 512 square at the origin and W = H = 1024, pixel (256, 0) lands at x = 512 × (1
// − 0.25) = 384 and z = 512. W and H are divisors, so they must not be 0.
Vector3 MapToWorld(Vector2 mapPoint, const Renderer* terrain, float W, float H, LayerMask layers)
{
    Bounds bounds;
    if (terrain)
        bounds = terrain->bounds();
    gps::WorldRect rect = gps::WorldRect::Of(terrain ? &bounds : nullptr);
    return DropOnGround(rect.ToWorldXZ(mapPoint, W, H), layers);
}

/// The field's line in world points, or empty.
std::vector<Vector3> LinePoints(const std::vector<Vector2>& coords, const gps::LineRules& rules,
                                const std::function<Vector3(Vector2)>& toWorld)
{
    std::vector<Vector3> points;
    for (const Vector2& p : gps::ZigZagPixels(coords, rules))
        points.push_back(toWorld(p));
    return points;
}
} // namespace

// Takes only the height from the ray and passes x and z through, so points of one map row keep an
// identical z, which CleanUp compares with ==.
Vector3 DropOnGround(Vector2 xz, LayerMask layers)
{
    RayHit hit;
    if (Physics::Raycast({xz.x, 1000.0f, xz.y}, Vector3::down(), hit, kRayLength, layers))
        return {xz.x, hit.point.y + 0.25f, xz.y};
    return {xz.x, 0.0f, xz.y};
}

void ApplyLine(LineRenderer& line, const std::vector<Vector3>& points) { line.SetPositions(gps::CleanUp(points)); }

void RemovePosition(LineRenderer* line, int positionIndex)
{
    // An index equal to the count is refused too, since erase needs an existing element.
    if (!line || positionIndex < 0 || positionIndex >= line->positionCount())
        return;
    std::vector<Vector3> positions = line->positions;
    positions.erase(positions.begin() + positionIndex);
    line->SetPositions(std::move(positions));
}

void GPSLinesBytes::Reflect(TypeInfo<GPSLinesBytes>& type)
{
    type.Field("lineRenderer", &GPSLinesBytes::lineRenderer)
        .Field("spacingBetweenLines", &GPSLinesBytes::spacingBetweenLines)
        .Field("margin", &GPSLinesBytes::margin)
        .Field("terrainLayer", &GPSLinesBytes::terrainLayer)
        .Method("LoadGPSFieldLine", &GPSLinesBytes::LoadGPSFieldLine)
        .Method("CleanLineRenderer", &GPSLinesBytes::CleanLineRenderer);
}

void GPSLinesBytes::Setup(bool hasMapData, int filteredMapSize)
{
    mapDataPresent = hasMapData;
    mapSize_ = filteredMapSize;
}

void GPSLinesBytes::LoadGPSFieldLine(int someFieldID)
{
    if (!analyzer)
        analyzer = GetComponent<TerrainAnalyzerBytes>();
    TerrainAnalyzerBytes* a = analyzer.get();
    if (!a)
        return;
    SplatMapManager* ground = SplatMapManager::Instance.get();
    Setup(!a->mapData.empty(), ground ? ground->textureSize : 0);
    // An unknown number stops here, before ApplyLine, so the line already drawn stays.
    if (a->fields.Find(someFieldID))
        GenerateZigZagLineWithMargin(a->fields.Coords(someFieldID));
}

bool GPSLinesBytes::GenerateZigZagLineWithMargin(const std::vector<Vector2>& fieldCoords)
{
    SplatMapManager* ground = SplatMapManager::Instance.get();
    if (mapSize_ == 0 && ground)
        mapSize_ = ground->textureSize;
    if (!analyzer)
        analyzer = GetComponent<TerrainAnalyzerBytes>();
    // With an analyzer the flag follows its current snapshot; without one, the value last given to
    // Setup stands.
    if (TerrainAnalyzerBytes* a = analyzer.get())
        mapDataPresent = !a->mapData.empty();
    if (!mapDataPresent || mapSize_ <= 0)
    {
        Log::Error("MapData ou mapSize inválidos!");
        return false;
    }
    LineRenderer* line = lineRenderer.get();
    if (!line)
    {
        Log::Warning("GPS: sem linha para desenhar");
        return false;
    }
    gps::LineRules rules;
    rules.margin = margin;
    rules.passStep = spacingBetweenLines;
    rules.pointStep = spacingBetweenLines;
    rules.roundMarginUp = true;
    std::vector<Vector3> points = LinePoints(fieldCoords, rules, [this](Vector2 p) { return ToWorldPoint(p); });
    // Applied before the empty test, so a field too narrow for the margin also wipes the previous
    // field's line.
    ApplyLine(*line, points);
    if (points.empty())
    {
        // Nothing was laid: say so rather than report the line as applied.
        Toast::Show("Campo estreito demais para a margem: nenhuma linha de GPS aplicada");
        return false;
    }
    Toast::Show("Linhas de GPS aplicadas no campo");
    return true;
}

bool GPSLinesBytes::IsInsideMargin(Vector2 point, const std::vector<Vector2>& fieldSet, float m) const
{
    return LiteralInsideMargin(point, fieldSet, m, true);
}

Vector3 GPSLinesBytes::ToWorldPoint(Vector2 mapPoint) const
{
    SplatMapManager* ground = SplatMapManager::Instance.get();
    float side = static_cast<float>(ground ? ground->textureSize : mapSize_);
    return MapToWorld(mapPoint, ground ? ground->terrain.get() : nullptr, side, side, terrainLayer);
}

// CleanUp compares neighbours of its input, so a second run can drop more: x = 0, 5, 5 at one z
// first becomes 0, 5 and then just 0.
void GPSLinesBytes::CleanLineRenderer()
{
    if (LineRenderer* line = lineRenderer.get())
        line->SetPositions(gps::CleanUp(line->positions));
}

void GPSLines::Reflect(TypeInfo<GPSLines>& type)
{
    type.Field("lineRenderer", &GPSLines::lineRenderer)
        .Field("lineSpacing", &GPSLines::lineSpacing)
        .Field("margin", &GPSLines::margin)
        .Field("terrainLayer", &GPSLines::terrainLayer)
        .Field("orientation", &GPSLines::orientation)
        .Method("CleanLineRenderer", &GPSLines::CleanLineRenderer);
}

bool GPSLines::GenerateZigZagLineWithMargin(const std::vector<Vector2>& fieldCoords,
                                            std::shared_ptr<Texture2D> splatmap)
{
    // Stored before any drawing because ToWorldPoint divides by this texture's size.
    currentSplatmap = std::move(splatmap);
    LineRenderer* line = lineRenderer.get();
    if (!line || !currentSplatmap || currentSplatmap->width() <= 0 || currentSplatmap->height() <= 0)
    {
        Log::Warning("GPS: sem linha ou sem mapa para desenhar");
        return false;
    }
    gps::LineRules rules;
    rules.margin = margin;
    // Passes run along y in both orientations; only the steps change places. With lineSpacing 5,
    // Vertical lays passes 5 pixels apart with points 1 apart, Horizontal lays passes 1 apart with
    // points 5 apart.
    rules.passStep = orientation == GPSOrientation::Vertical ? lineSpacing : 1.0f;
    rules.pointStep = orientation == GPSOrientation::Vertical ? 1.0f : lineSpacing;
    // Without rounding, a fractional margin such as 2.5 makes InnerSet refuse every pixel, and the
    // line comes out empty.
    rules.roundMarginUp = false;
    std::vector<Vector3> points = LinePoints(fieldCoords, rules, [this](Vector2 p) { return ToWorldPoint(p); });
    ApplyLine(*line, points);
    return !points.empty();
}

bool GPSLines::IsInsideMargin(Vector2 point, const std::vector<Vector2>& fieldSet, float m) const
{
    return LiteralInsideMargin(point, fieldSet, m, false);
}

Vector3 GPSLines::ToWorldPoint(Vector2 mapPoint) const
{
    PlantManager* plants = PlantManager::Instance.get();
    float W = currentSplatmap ? static_cast<float>(currentSplatmap->width()) : 0.0f;
    float H = currentSplatmap ? static_cast<float>(currentSplatmap->height()) : 0.0f;
    return MapToWorld(mapPoint, plants ? plants->terrain.get() : nullptr, W, H, terrainLayer);
}

void GPSLines::CleanLineRenderer()
{
    if (LineRenderer* line = lineRenderer.get())
        line->SetPositions(gps::CleanUp(line->positions));
}
