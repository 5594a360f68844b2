/*
 * Strews grass blades over a triangle mesh, giving each a world position and a rotation. Both
 * entry points build a Faces table first, which places the vertices in the world, drops unusable
 * triangles and fixes a blade count for each one left. Its Scatter then draws random points on
 * those triangles and hands each kept blade to a callback. One entry point appends the blades to a
 * flat list, the other sorts them into ground squares on x and z. The same mesh, settings and seed
 * give the same blades in the same order, provided the keep test answers alike.
 */
#include "crops/GrassScatter.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

using namespace engine;

namespace GrassScatter
{
// Rounds area times density, but never below one, so even a sliver gets a blade: 2.4 square metres
// at 10 gives 24, while 0.02 gives 0.2, rounds to 0 and is raised to 1. A finely divided mesh can
// therefore carry more grass than the density alone implies.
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
        // The mask keeps the left shift below 32: with rot 0 it becomes a shift by 0 and x stays
        // as it is, where a shift by 32 would be undefined.
        x = (x >> rot) | (x << ((32u - rot) & 31u));
        // The top 24 bits fit a float exactly, so the result can be 0 but never reaches 1.
        return static_cast<float>(x >> 8) * (1.0f / 16777216.0f);
    }
};
} // namespace

namespace
{
/// Sine and cosine of an angle in [0, pi] by series about pi/2 (within 4e-6): the library's call was a fifth of
/// the build.
void SinCosUpToHalfTurn(float angle, float& sine, float& cosine)
{
    // With x = angle - pi/2, the sine is cos(x) and the cosine is -sin(x). That keeps x within
    // about 1.571 of zero, where these short series hold; angles outside the half turn lose
    // accuracy quickly.
    const float x = angle - 0.5f * Mathf::PI, x2 = x * x;
    cosine = -x * (1.0f + x2 * (-1.0f / 6 + x2 * (1.0f / 120 + x2 * (-1.0f / 5040 + x2 * (1.0f / 362880)))));
    sine = 1.0f + x2 * (-0.5f + x2 * (1.0f / 24 + x2 * (-1.0f / 720 + x2 * (1.0f / 40320 - x2 * (1.0f / 3628800)))));
}

/// The triangles that get blades, with the vertices placed in the world once.
struct Faces
{
    struct Face
    {
        std::size_t a, b, c;
        int blades;
        Quaternion up;
    };
    std::vector<Vector3> world;
    std::vector<Face> faces;
    // Sum of the blade counts before the keep test, so an upper bound on what Scatter emits.
    std::size_t total = 0;

    Faces(const std::vector<Vector3>& vertices, const std::vector<int>& triangles, const Matrix4x4& localToWorld,
          int grassPerSquareMeter)
        : world(vertices.size())
    {
        for (std::size_t i = 0; i < vertices.size(); ++i)
            world[i] = localToWorld.MultiplyPoint3x4(vertices[i]);
        faces.reserve(triangles.size() / 3);
        const std::size_t count = vertices.size();
        for (std::size_t t = 0; t + 2 < triangles.size(); t += 3)
        {
            const auto ia = static_cast<std::size_t>(triangles[t]), ib = static_cast<std::size_t>(triangles[t + 1]),
                       ic = static_cast<std::size_t>(triangles[t + 2]);
            // A negative index became a huge value in the cast, so this one test rejects it along
            // with those past the end.
            if (ia >= count || ib >= count || ic >= count)
                continue;
            // Tested in the mesh's own space, before any scaling. A triangle with almost no area
            // has no dependable normal to stand blades on.
            const Vector3 local = Vector3::Cross(vertices[ib] - vertices[ia], vertices[ic] - vertices[ia]);
            if (local.magnitude() <= 1e-5f)
                continue;
            const Vector3 normal = localToWorld.MultiplyVector(local.normalized()).normalized();
            const Vector3 &wp = world[ia], &wq = world[ib], &wr = world[ic];
            // Measured in the world so the object's scale counts: a local area of 0.5 under a
            // uniform scale of 2 becomes 2.0 and gets four times the blades.
            const float area = 0.5f * Vector3::Cross(wq - wp, wr - wp).magnitude();
            const int blades = BladesForTriangle(area, grassPerSquareMeter);
            faces.push_back({ia, ib, ic, blades, Quaternion::FromToRotation(Vector3::up(), normal)});
            total += static_cast<std::size_t>(blades);
        }
    }

    /// Every blade kept, in triangle order, handed to emit(position, rotation). Each blade's turn costs one sine
    /// and cosine: the tilt about x and z is the same for all.
    template <class Emit> void Scatter(const GrassScatterSettings& settings, Emit&& emit) const
    {
        const Quaternion tilt = Quaternion::Euler(settings.grassRotationX, 0.0f, 0.0f) *
                                Quaternion::Euler(0.0f, 0.0f, settings.grassRotationZ);
        Pcg32 rng(settings.seed);
        for (const Face& f : faces)
        {
            const Vector3 &wp = world[f.a], &wq = world[f.b], &wr = world[f.c];
            for (int b = 0; b < f.blades; ++b)
            {
                float r1 = rng.Next01(), r2 = rng.Next01();
                // Folds the far half of the parallelogram back onto the triangle, keeping the
                // spread even: 0.8 and 0.7 become 0.2 and 0.3, so the corner weights are 0.5, 0.2
                // and 0.3, none negative.
                if (r1 + r2 > 1.0f)
                {
                    r1 = 1.0f - r1;
                    r2 = 1.0f - r2;
                }
                Vector3 at = wp * (1.0f - r1 - r2) + wq * r1 + wr * r2;
                at.y += settings.heightOffset;
                const float halfYaw = rng.Next01() * Mathf::PI; // half of a turn of up to 360 degrees
                // Asked only after all three random draws, so a rejected blade uses up as many
                // numbers as a kept one and the others stay where they were. The position tested
                // already includes the height offset.
                if (settings.keep && !settings.keep(at))
                    continue;
                Quaternion yaw{0.0f, 0.0f, 0.0f, 0.0f};
                SinCosUpToHalfTurn(halfYaw, yaw.y, yaw.w);
                // Applied from right to left: the blade is tilted, turned about its upright axis,
                // then stood on the face's normal.
                emit(at, f.up * (yaw * tilt));
            }
        }
    }
};
} // namespace

void Scatter(const std::vector<Vector3>& vertices, const std::vector<int>& triangles, const Matrix4x4& localToWorld,
             const GrassScatterSettings& settings, std::vector<GrassBlade>& out)
{
    const Faces faces(vertices, triangles, localToWorld, settings.grassPerSquareMeter);
    // Blades are appended, so what out already holds stays.
    out.reserve(out.size() + faces.total);
    faces.Scatter(settings, [&](const Vector3& at, const Quaternion& turn) { out.push_back({at, turn}); });
}

std::vector<GrassSquare> ScatterIntoSquares(const std::vector<Vector3>& vertices, const std::vector<int>& triangles,
                                            const Matrix4x4& localToWorld, const GrassScatterSettings& settings,
                                            float size)
{
    // Millions of blades: each goes straight into its square, whose room is made beforehand from the triangles
    // that reach into it (a few blades too many where a triangle crosses an edge, and none moved later).
    const Faces faces(vertices, triangles, localToWorld, settings.grassPerSquareMeter);
    std::vector<GrassSquare> squares;
    // The bounds below start from the first face, so there must be one.
    if (faces.faces.empty())
        return squares;
    Vector3 lo = faces.world[faces.faces.front().a], hi = lo;
    for (const auto& f : faces.faces)
        for (std::size_t i : {f.a, f.b, f.c})
        {
            lo = Vector3::Min(lo, faces.world[i]);
            hi = Vector3::Max(hi, faces.world[i]);
        }
    // Floor rather than a plain cast, which would merge the cells on both sides of zero: with size
    // 10, -3 falls in cell -1 and 3 in cell 0. The size must be above zero.
    auto cell = [size](float v) { return static_cast<int>(std::floor(v / size)); };
    const int x0 = cell(lo.x), z0 = cell(lo.z), nx = cell(hi.x) - x0 + 1, nz = cell(hi.z) - z0 + 1;
    // Row by row index into the grid: with x0 = -2, z0 = 0 and nx = 4, cell (1, 1) gives 1 * 4 + 3
    // = 7. The clamp keeps a blade that rounding pushed just past the edge inside the arrays.
    auto slot = [&](int x, int z)
    {
        return static_cast<std::size_t>(std::clamp(z - z0, 0, nz - 1)) * static_cast<std::size_t>(nx) +
               static_cast<std::size_t>(std::clamp(x - x0, 0, nx - 1));
    };
    std::vector<std::size_t> room(static_cast<std::size_t>(nx) * static_cast<std::size_t>(nz), 0);
    for (const auto& f : faces.faces)
    {
        const Vector3 &p = faces.world[f.a], &q = faces.world[f.b], &r = faces.world[f.c];
        const int ax = cell(std::min({p.x, q.x, r.x})), bx = cell(std::max({p.x, q.x, r.x}));
        const int az = cell(std::min({p.z, q.z, r.z})), bz = cell(std::max({p.z, q.z, r.z}));
        // Goes by the triangle's bounding box and adds its full count to every square touched: 24
        // blades across two squares reserve 24 in each.
        for (int z = az; z <= bz; ++z)
            for (int x = ax; x <= bx; ++x)
                room[slot(x, z)] += static_cast<std::size_t>(f.blades);
    }
    // Maps a grid slot to its place in squares, -1 until a blade lands there. Squares without
    // blades are thus never made, and the result is ordered by first blade.
    std::vector<int> squareOf(room.size(), -1);
    std::vector<std::pair<Vector3, Vector3>> extent; // lowest and highest blade of each square
    faces.Scatter(settings,
                  [&](const Vector3& at, const Quaternion& turn)
                  {
                      const int x = cell(at.x), z = cell(at.z);
                      const std::size_t s = slot(x, z);
                      if (squareOf[s] < 0)
                      {
                          squareOf[s] = static_cast<int>(squares.size());
                          GrassSquare& fresh = squares.emplace_back();
                          fresh.x = x;
                          fresh.z = z;
                          fresh.positions.reserve(room[s]);
                          fresh.rotations.reserve(room[s]);
                          extent.emplace_back(at, at);
                      }
                      // Looked up by index because adding a square may move the earlier ones in
                      // memory. Entry i of extent belongs to square i.
                      const auto i = static_cast<std::size_t>(squareOf[s]);
                      squares[i].positions.push_back({at.x, at.y, at.z, 1.0f});
                      squares[i].rotations.push_back(turn);
                      extent[i].first = Vector3::Min(extent[i].first, at);
                      extent[i].second = Vector3::Max(extent[i].second, at);
                  });
    // The boxes span the blade positions alone, without the size of a blade's mesh.
    for (std::size_t i = 0; i < squares.size(); ++i)
        squares[i].bounds.SetMinMax(extent[i].first, extent[i].second);
    return squares;
}
} // namespace GrassScatter
