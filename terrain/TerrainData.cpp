/*
 * Computes the terrain's height at a point as a pure function of the map's data. Unlevelled adds
 * up the hills and the rolling noise, which is damped near hills and flat areas; Height then
 * blends that result toward the height at a road's centre line. Sanitize has to run before heights
 * are asked for, because the formulas divide by values it checks, such as grade and
 * rollWavelength. Throughout, a Vector2's y component carries the world z.
 */
#include "terrain/TerrainData.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/runtime/Log.h"

using namespace engine;

void TerrainData::FlatArea::Reflect(TypeInfo<FlatArea>& type)
{
    type.Field("min", &FlatArea::min).Field("max", &FlatArea::max).Field("blend", &FlatArea::blend);
}

void TerrainData::Hill::Reflect(TypeInfo<Hill>& type)
{
    type.Field("name", &Hill::name)
        .Field("center", &Hill::center)
        .Field("height", &Hill::height)
        .Field("topRadius", &Hill::topRadius)
        .Field("grade", &Hill::grade)
        .Field("rounding", &Hill::rounding);
}

void TerrainData::Road::Reflect(TypeInfo<Road>& type)
{
    type.Field("ground", &Road::ground)
        .Field("width", &Road::width)
        .Field("shoulder", &Road::shoulder)
        .Field("points", &Road::points);
}

void TerrainData::GroundPatch::Reflect(TypeInfo<GroundPatch>& type)
{
    type.Field("ground", &GroundPatch::ground).Field("min", &GroundPatch::min).Field("max", &GroundPatch::max);
}

void TerrainData::Reflect(TypeInfo<TerrainData>& type)
{
    type.Field("size", &TerrainData::size)
        .Field("cells", &TerrainData::cells)
        .Field("chunks", &TerrainData::chunks)
        .Field("rollAmplitude", &TerrainData::rollAmplitude)
        .Field("rollWavelength", &TerrainData::rollWavelength)
        .Field("flat", &TerrainData::flat)
        .Field("hills", &TerrainData::hills)
        .Field("roads", &TerrainData::roads)
        .Field("groundResolution", &TerrainData::groundResolution)
        .Field("ground", &TerrainData::ground)
        .Field("patches", &TerrainData::patches);
}

namespace
{
// Only logs. The caller assigns the fallback itself, so the text given here and the value set
// after it must be kept in step.
void Fix(bool bad, const std::string& file, const std::string& what, const std::string& fallback)
{
    if (bad)
        Log::Warning("Terrain data '" + file + "': " + what + " is out of range, using " + fallback);
}

float SmoothStep(float edge0, float edge1, float x)
{
    // A band of no width becomes a hard step, which avoids dividing by zero; x equal to edge0
    // already gives 1.
    if (edge1 <= edge0)
        return x < edge0 ? 0.0f : 1.0f;
    float t = Mathf::Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

// A 0..1 ramp whose corners are rounded over k on each side, straight (slope 1) between them.
float RoundedRamp(float t, float k)
{
    if (k <= 0.0f)
        return Mathf::Clamp01(t);
    if (t <= -k)
        return 0.0f;
    // This parabola meets both neighbours smoothly: value 0 and slope 0 at -k, value k and slope 1
    // at k. With k = 0.1, t = 0 gives 0.01 / 0.4 = 0.025. The upper corner mirrors it, so k may
    // not exceed 0.5 or the two curves would overlap.
    if (t < k)
        return (t + k) * (t + k) / (4.0f * k);
    if (t <= 1.0f - k)
        return t;
    if (t < 1.0f + k)
        return 1.0f - (1.0f + k - t) * (1.0f + k - t) / (4.0f * k);
    return 1.0f;
}

float DistanceToRect(Vector2 p, Vector2 lo, Vector2 hi)
{
    // Inside the rectangle both differences are negative, so 0 wins. For a rectangle from (0, 0)
    // to (10, 10), the point (13, 14) gives 3 and 4, hence 5.
    float dx = std::max({lo.x - p.x, 0.0f, p.x - hi.x});
    float dz = std::max({lo.y - p.y, 0.0f, p.y - hi.y});
    return std::sqrt(dx * dx + dz * dz);
}

Vector2 ClosestOnSegment(Vector2 p, Vector2 a, Vector2 b)
{
    Vector2 ab = b - a;
    float len2 = ab.x * ab.x + ab.y * ab.y;
    // Clamping keeps the result between the ends, and two equal points give t = 0 instead of a
    // division by zero. From (0, 0) to (10, 0), the point (4, 3) gives 40 / 100 = 0.4, hence (4,
    // 0).
    float t = len2 > 0.0f ? Mathf::Clamp01(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2) : 0.0f;
    return a + ab * t;
}

// Rolling ground keeps clear of hills: their flanks keep their own grade.
constexpr float kHillSkirt = 40.0f;
} // namespace

float TerrainData::Hill::HeightAt(Vector2 p) const
{
    // With the default height 5, grade 0.1, top radius 20 and rounding 5, run is 50, the foot lies
    // at 70 and k is 0.1. At 45 m the ramp is 0.5 and the height 2.5; rounding carries the foot
    // out to 75 m and starts the brow at 15 m.
    float run = height / grade;
    float r = Vector2::Distance(p, center);
    float k = std::min(rounding / run, 0.5f);
    return height * RoundedRamp((footRadius() - r) / run, k);
}

void TerrainData::Sanitize(const std::string& file)
{
    // The ranges are written as negated comparisons so that NaN, which fails each comparison, is
    // also caught.
    bool badSize = !(size.x >= 1.0f && size.x <= 100000.0f && size.y >= 1.0f && size.y <= 100000.0f);
    Fix(badSize, file, "size", "1000 x 1000");
    if (badSize)
        size = {1000.0f, 1000.0f};
    Fix(cells < 1 || cells > 1024, file, "cells", "250");
    if (cells < 1 || cells > 1024)
        cells = 250;
    // Runs after cells has been corrected, since cells is the upper limit here.
    Fix(chunks < 1 || chunks > cells, file, "chunks", "1");
    if (chunks < 1 || chunks > cells)
        chunks = 1;
    Fix(groundResolution < 16 || groundResolution > 4096, file, "groundResolution", "512");
    if (groundResolution < 16 || groundResolution > 4096)
        groundResolution = 512;
    Fix(!(rollWavelength > 0.0f) || !std::isfinite(rollAmplitude), file, "rolling ground", "none");
    if (!(rollWavelength > 0.0f) || !std::isfinite(rollAmplitude))
    {
        rollAmplitude = 0.0f;
        rollWavelength = 100.0f;
    }
    for (Hill& h : hills)
    {
        bool bad = !(h.grade > 0.0f && h.grade < 10.0f) || !(h.height >= 0.0f && h.height < 10000.0f) ||
                   !(h.topRadius >= 0.0f) || !(h.rounding >= 0.0f);
        Fix(bad, file, "hill '" + h.name + "'", "no hill");
        // The hill stays in the list, but its height of 0 makes it add nothing, and a grade of 1
        // keeps the divisions by grade valid.
        if (bad)
            h.height = 0.0f, h.grade = 1.0f, h.topRadius = 0.0f, h.rounding = 0.0f;
    }
    for (Road& r : roads)
    {
        bool bad = !(r.width > 0.0f) || !(r.shoulder >= 0.0f);
        Fix(bad, file, "road width", "6 m");
        if (bad)
            r.width = 6.0f, r.shoulder = 3.0f;
    }
}

float TerrainData::Unlevelled(Vector2 p) const
{
    // calm is the strongest damping found, from 0 to 1: full up to a hill's foot, 0.5 at 20 m
    // beyond it, none from 40 m. Hill heights add up where they overlap, while flat areas damp
    // only the rolling part.
    float h = 0.0f, calm = 0.0f;
    for (const Hill& hill : hills)
    {
        h += hill.HeightAt(p);
        float beyond = Vector2::Distance(p, hill.center) - hill.footRadius();
        calm = std::max(calm, 1.0f - SmoothStep(0.0f, kHillSkirt, beyond));
    }
    for (const FlatArea& a : flat)
        calm = std::max(calm, 1.0f - SmoothStep(0.0f, a.blend, DistanceToRect(p, a.min, a.max)));
    if (rollAmplitude != 0.0f && calm < 1.0f)
    {
        // Two octaves, offset so the lattice's zero points do not line up with the map's origin.
        float x = p.x / rollWavelength + 31.7f, z = p.y / rollWavelength + 12.3f;
        float n = (Mathf::PerlinNoise(x, z) * 2.0f - 1.0f) +
                  0.5f * (Mathf::PerlinNoise(x * 2.1f + 5.1f, z * 2.1f + 9.4f) * 2.0f - 1.0f);
        // The octaves weigh 1 and 0.5, so dividing by 1.5 keeps the roll within rollAmplitude for
        // noise between 0 and 1.
        h += rollAmplitude * n / 1.5f * (1.0f - calm);
    }
    return h;
}

float TerrainData::Height(float x, float z) const
{
    Vector2 p(x, z);
    float base = Unlevelled(p);
    // Level across the nearest road: each point takes the height of the centre line beside it.
    float best = 0.0f;
    Vector2 centre;
    for (const Road& r : roads)
        for (std::size_t i = 0; i + 1 < r.points.size(); ++i)
        {
            Vector2 q = ClosestOnSegment(p, r.points[i], r.points[i + 1]);
            float half = r.width * 0.5f;
            // A road 6 m wide with 3 m shoulders has full weight up to 3 m from its centre line,
            // 0.5 at 4.5 m and none from 6 m. On equal weights the first segment found keeps its
            // place.
            float w = 1.0f - SmoothStep(half, half + r.shoulder, Vector2::Distance(p, q));
            if (w > best)
            {
                best = w;
                centre = q;
            }
        }
    if (best <= 0.0f)
        return base;
    // Uses Unlevelled at the centre, so other roads do not feed into the result. Base 2, centre 3
    // and weight 0.5 give 2.5.
    return base + (Unlevelled(centre) - base) * best;
}
