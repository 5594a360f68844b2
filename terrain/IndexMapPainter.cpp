/*
 * Turns a terrain hit into a paint request at the hit's texture coordinate, using either its own
 * ray on Update or a hit passed in by a caller. Both entry points go through Paint, which picks
 * the ground colour, adjusts size and position for rectangles and hands the request to
 * SplatMapManager. Plant removal follows only a successful Paint, and lastPOS, shared by both
 * paths, spaces the removals out by distance.
 */
#include "terrain/IndexMapPainter.h"

#include <cmath>

#include "core/FarmManager.h"
#include "crops/GrassManager.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "terrain/SplatMapManager.h"

using namespace engine;

void IndexMapPainter::Reflect(TypeInfo<IndexMapPainter>& type)
{
    type.Field("brushWidth", &IndexMapPainter::brushWidth)
        .Field("brushHeight", &IndexMapPainter::brushHeight)
        .Field("currentIndex", &IndexMapPainter::currentIndex)
        .Field("distance", &IndexMapPainter::distance)
        .Field("useTransformUDown", &IndexMapPainter::useTransformUDown)
        .Field("removeCultureOrGrass", &IndexMapPainter::removeCultureOrGrass)
        .Field("useThisFromUpdate", &IndexMapPainter::useThisFromUpdate);
}

namespace
{
/// Folds an angle's remainder within a quarter turn onto 0..45 degrees.
float Fold(float r) { return r > 45.0f ? 90.0f - r : r; }
} // namespace

// The growth k rises with the angle from the nearest quarter turn, scaled by the mean side length
// rounded up. For 3 by 1 that mean is 2: at 45 degrees k is 2 - 1 = 1, giving 4 by 2, and at 10
// degrees ceil(0.44) - 1 = 0 leaves the size alone.
void IndexMapPainter::GetCompensatedBrushSize(int w, int h, float rotation, int& cw, int& ch)
{
    float r = Fold(std::fabs(std::fmod(rotation, 90.0f)));
    int a = static_cast<int>(std::ceil(static_cast<float>(w + h) * 0.5f));
    int k = static_cast<int>(std::ceil(r / 45.0f * static_cast<float>(a))) - 1;
    cw = w + k;
    ch = h + k;
}

// Uses the same fold as the brush size but without the minus one: 3 by 1 at 45 degrees shifts 2
// texels. fmod keeps the sign, so a negative heading fails the test and gives 0.
int IndexMapPainter::DiagonalShift(int w, int h, float heading)
{
    float c = std::fmod(heading, 90.0f);
    if (!(c > 10.0f && c < 80.0f))
        return 0;
    int a = static_cast<int>(std::ceil(static_cast<float>(w + h) * 0.5f));
    return static_cast<int>(std::ceil(Fold(c) / 45.0f * static_cast<float>(a)));
}

void IndexMapPainter::Start() { lastPOS = transform()->position(); }

void IndexMapPainter::Update()
{
    if (useThisFromUpdate)
        UseThisFromUpdate();
}

float IndexMapPainter::Heading() const { return transform()->eulerAngles().y; }

bool IndexMapPainter::Paint(Vector2 uv, float aheadTexels)
{
    SplatMapManager* map = SplatMapManager::Instance.get();
    if (!map || !map->indexMapTexture)
        return false;
    // Checked here because the index subscripts TextureIDs below without a further test.
    if (currentIndex < 0 || currentIndex >= GroundTypes::kCount)
    {
        Log::Warning("[IndexMapPainter] " + gameObject()->name() + ": currentIndex " + std::to_string(currentIndex) +
                     " is not a ground type; nothing painted");
        return false;
    }
    const float theta = Heading();
    int w = brushWidth, h = brushHeight;
    if (map->brushShape == BrushShape::Rectangle)
    {
        GetCompensatedBrushSize(brushWidth, brushHeight, theta, w, h);
        float ahead = aheadTexels + static_cast<float>(DiagonalShift(brushWidth, brushHeight, theta));
        // Texels become texture coordinates by dividing by the map width on both axes; heading 0
        // shifts along v, heading 90 along u.
        float W = static_cast<float>(map->indexMapTexture->width());
        float rad = theta * Mathf::Deg2Rad;
        uv = uv + Vector2(std::sin(rad), std::cos(rad)) * (ahead / W);
    }
    map->RequestPaint(uv, GroundTypes::TextureIDs[static_cast<std::size_t>(currentIndex)], w, h, theta);
    return true;
}

void IndexMapPainter::UseThisFromUpdate()
{
    SplatMapManager* map = SplatMapManager::Instance.get();
    if (!map || !map->indexMapTexture)
        return;
    Vector3 dir = useTransformUDown ? transform()->up() * -1.0f : Vector3(0.0f, -1.0f, 0.0f);
    LayerMask mask;
    if (FarmManager* fm = FarmManager::instance.get())
        mask = fm->terrainLayer;
    RayHit hit;
    if (!Physics::Raycast(transform()->position(), dir, hit, distance, mask))
        return;
    if (!Paint(hit.textureCoord, 0.0f))
        return;
    // With brushWidth 3 the next removal waits for more than 1.5 units of travel; standing still
    // keeps painting but removes nothing more.
    if (removeCultureOrGrass && Vector3::Distance(lastPOS, hit.point) > static_cast<float>(brushWidth) * 0.5f)
    {
        if (GrassManager* crops = GrassManager::Instance.get())
            crops->RemoveCulture(hit.point, static_cast<float>(brushWidth) * 0.25f, 0, nullptr, nullptr, true);
        lastPOS = hit.point;
    }
}

void IndexMapPainter::UseThisFromHit(const RayHit& hit)
{
    // The half-width lead matters only for the rectangle shape, because Paint ignores aheadTexels
    // otherwise.
    if (!Paint(hit.textureCoord, static_cast<float>(brushWidth) * 0.5f))
        return;
    if (removeCultureOrGrass && Vector3::Distance(lastPOS, hit.point) > 0.5f)
    {
        if (GrassManager* crops = GrassManager::Instance.get())
            crops->RemoveCulture(hit.point, static_cast<float>(brushWidth) * 0.25f, 0, nullptr, nullptr, true);
        lastPOS = hit.point;
    }
}
