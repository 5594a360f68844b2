#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

/// One decorative blade: where it stands and how it is turned (up along the ground's normal, a random yaw).
struct GrassBlade
{
    engine::Vector3 position;
    engine::Quaternion rotation;
};

/// What the scatter needs to know besides the mesh.
struct GrassScatterSettings
{
    int grassPerSquareMeter = 2;
    float grassRotationX = 0.0f; ///< Euler degrees applied to every blade
    float grassRotationZ = 0.0f;
    float heightOffset = 0.05f;
    std::uint32_t seed = 1;
    /// Blades whose world position this refuses are not kept (the ground under them grows no grass);
    /// empty keeps all.
    std::function<bool(const engine::Vector3&)> keep;
};

/// The blades standing in one square of the ground, ready for an instance buffer.
struct GrassSquare
{
    int x = 0, z = 0;                       ///< the square's index along x and z (position / size, floored)
    std::vector<engine::Vector4> positions; ///< xyz, w = 1
    std::vector<engine::Quaternion> rotations;
    engine::Bounds bounds; ///< of the blades' positions
};

namespace GrassScatter
{
/// Blades of one triangle: its area times the density, rounded half to even, at least one.
int BladesForTriangle(float worldArea, int grassPerSquareMeter);
/// Scatters blades over every triangle of a mesh placed by localToWorld, in triangle order. Triangles whose
/// own normal is shorter than 1e-5 get none.
void Scatter(const std::vector<engine::Vector3>& vertices, const std::vector<int>& triangles,
             const engine::Matrix4x4& localToWorld, const GrassScatterSettings& settings, std::vector<GrassBlade>& out);
/// The same blades, sorted into squares of `size` metres by position, each square's blades in triangle order;
/// squares in the order their first blade was scattered.
std::vector<GrassSquare> ScatterIntoSquares(const std::vector<engine::Vector3>& vertices,
                                            const std::vector<int>& triangles, const engine::Matrix4x4& localToWorld,
                                            const GrassScatterSettings& settings, float size);
} // namespace GrassScatter
