/*
 * Fits a square orthographic box around the stretch of view in front of the camera, looking along
 * the light.
 */
#include "engine/render/ShadowVolume.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/GameObject.h"

namespace engine
{
bool ShadowVolume::Casts(const Light* sun)
{
    return sun && QualitySettings::shadows && sun->shadows != LightShadows::None && sun->shadowStrength > 0.0f;
}

ShadowVolume ShadowVolume::For(const Camera& camera, const Light& sun, float shadowDistance, int resolution)
{
    float dist = std::min(shadowDistance, camera.farClipPlane);
    // With a distance of 100 the centre lies 50 ahead and the radius is 60, leaving 10 spare at
    // both ends of the view axis.
    Vector3 centre = camera.transform()->position() + camera.transform()->forward() * (dist * 0.5f);
    float radius = dist * 0.6f;
    Vector3 dir = sun.transform()->forward();
    // A look direction parallel to the up vector gives no usable rotation, so a nearly vertical
    // sun uses forward as up.
    Quaternion rot = Quaternion::LookRotation(dir, std::fabs(dir.y) > 0.99f ? Vector3::forward() : Vector3::up());
    float texel = 2.0f * radius / static_cast<float>(std::max(resolution, 1));
    // Snapping happens in light space, where x and y run along the shadow map's axes; depth needs
    // no snapping.
    Vector3 lc = Quaternion::Inverse(rot) * centre;
    lc.x = std::floor(lc.x / texel) * texel;
    lc.y = std::floor(lc.y / texel) * texel;
    centre = rot * lc;
    ShadowVolume v;
    // The box reaches three radii toward the sun, so tall casters behind the view still reach the ground in it.
    v.eye = centre - dir * (radius * 3.0f);
    v.viewProjection =
        Matrix4x4::Ortho(-radius, radius, -radius, radius, 0.1f, radius * 6.0f) * Matrix4x4::View(v.eye, rot);
    return v;
}
} // namespace engine
