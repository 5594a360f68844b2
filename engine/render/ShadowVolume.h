#pragma once
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace engine
{
class Camera;
class Light;

/// The sun's shadow box for one camera: an orthographic volume around the near part of the view, seen from the
/// light and snapped to shadow texels so that edges do not crawl as the camera moves. Shadow casters are culled
/// against this volume, so objects outside the view still cast into it.
struct ShadowVolume
{
    Matrix4x4 viewProjection;
    Vector3 eye;

    /// True when the sun casts shadows now (quality settings, the light's own switch and strength).
    static bool Casts(const Light* sun);
    static ShadowVolume For(const Camera& camera, const Light& sun, float shadowDistance, int resolution);
};
} // namespace engine
