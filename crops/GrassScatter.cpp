#include "crops/GrassScatter.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

using namespace engine;

namespace GrassScatter
{
int BladesForTriangle(float worldArea, int grassPerSquareMeter)
{
    const float n = Mathf::Round(worldArea * static_cast<float>(grassPerSquareMeter));
    return std::max(1, static_cast<int>(n));
}

namespace
{
/// A small fast generator for the build (millions of draws); seeded once from the game's random source.
struct Pcg32
{
    std::uint64_t state;
    explicit Pcg32(std::uint32_t seed) : state(seed * 6364136223846793005ull + 1442695040888963407ull) {}
    float Next01()
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        auto x = static_cast<std::uint32_t>(((state >> 18u) ^ state) >> 27u);
        const auto rot = static_cast<std::uint32_t>(state >> 59u);
        x = (x >> rot) | (x << ((32u - rot) & 31u));
        return static_cast<float>(x >> 8) * (1.0f / 16777216.0f);
    }
};
} // namespace

void Scatter(const std::vector<Vector3>& vertices, const std::vector<int>& triangles, const Matrix4x4& localToWorld,
             const GrassScatterSettings& settings, std::vector<GrassBlade>& out)
{
    Pcg32 rng(settings.seed);
    const std::size_t count = vertices.size();
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3)
    {
        const auto ia = static_cast<std::size_t>(triangles[t]), ib = static_cast<std::size_t>(triangles[t + 1]),
                   ic = static_cast<std::size_t>(triangles[t + 2]);
        if (ia >= count || ib >= count || ic >= count)
            continue;
        const Vector3 &p = vertices[ia], &q = vertices[ib], &r = vertices[ic];
        const Vector3 local = Vector3::Cross(q - p, r - p);
        if (local.magnitude() <= 1e-5f)
            continue;
        const Vector3 normal = localToWorld.MultiplyVector(local.normalized()).normalized();
        const Vector3 wp = localToWorld.MultiplyPoint3x4(p), wq = localToWorld.MultiplyPoint3x4(q),
                      wr = localToWorld.MultiplyPoint3x4(r);
        const float area = 0.5f * Vector3::Cross(wq - wp, wr - wp).magnitude();
        const int blades = BladesForTriangle(area, settings.grassPerSquareMeter);
        const Quaternion up = Quaternion::FromToRotation(Vector3::up(), normal);
        for (int b = 0; b < blades; ++b)
        {
            float r1 = rng.Next01(), r2 = rng.Next01();
            if (r1 + r2 > 1.0f)
            {
                r1 = 1.0f - r1;
                r2 = 1.0f - r2;
            }
            Vector3 at = wp * (1.0f - r1 - r2) + wq * r1 + wr * r2;
            at.y += settings.heightOffset;
            const float yaw = rng.Next01() * 360.0f;
            if (settings.keep && !settings.keep(at))
                continue;
            out.push_back({at, up * Quaternion::Euler(settings.grassRotationX, yaw, settings.grassRotationZ)});
        }
    }
}
} // namespace GrassScatter
