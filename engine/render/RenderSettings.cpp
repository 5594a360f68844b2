/*
 * Holds the environment of the open scene as static values and evaluates ambient light and fog
 * from them. SceneRenderSettings carries the same kind of values in a scene file and copies them
 * into the static ones when it is enabled. Reset puts the defaults back on scene unload, so it
 * must run before the next scene's component applies its own.
 */
#include "engine/render/RenderSettings.h"

#include <cmath>

#include "engine/render/Shader.h"

namespace engine
{
// Blends by the height of the normal, which should have unit length. With n.y = 0.5 the result is
// halfway between equator and sky; with n.y = -1 it is the ground colour. Skybox mode takes the
// same path as Trilight.
Color RenderSettings::AmbientFor(const Vector3& n)
{
    Color c = ambientSkyColor;
    if (ambientMode != AmbientMode::Flat)
    {
        float up = Mathf::Clamp(n.y, -1.0f, 1.0f);
        c = up >= 0.0f ? Color::Lerp(ambientEquatorColor, ambientSkyColor, up)
                       : Color::Lerp(ambientEquatorColor, ambientGroundColor, -up);
    }
    return c * ambientIntensity;
}

// 0 leaves a surface clear and 1 hides it in fog.
float RenderSettings::FogFactor(float d)
{
    if (!fog)
        return 0.0f;
    switch (fogMode)
    {
    case FogMode::Linear:
        // With start 0 and end 300, a distance of 150 gives 0.5. When end is not beyond start the
        // division is avoided and fog becomes a hard step at the end distance.
        return fogEndDistance > fogStartDistance
                   ? Mathf::Clamp01((d - fogStartDistance) / (fogEndDistance - fogStartDistance))
                   : (d >= fogEndDistance ? 1.0f : 0.0f);
    case FogMode::Exponential:
        // With density 0.01, a distance of 100 gives about 0.63 and 50 gives about 0.39.
        return 1.0f - std::exp(-fogDensity * d);
    case FogMode::ExponentialSquared:
        // Squaring keeps near surfaces clearer: at density 0.01, a distance of 50 gives about 0.22
        // and 100 again about 0.63.
        return 1.0f - std::exp(-(fogDensity * d) * (fogDensity * d));
    }
    return 0.0f;
}

std::shared_ptr<Material> RenderSettings::EffectiveSkybox()
{
    // Made on the first call and then shared, so an edit to the fallback material lasts beyond
    // Reset.
    static std::shared_ptr<Material> fallback = std::make_shared<Material>(Shader::kSky);
    return skybox ? skybox : fallback;
}

// These values repeat the initialisers in the header. Change both together, or the first scene
// starts with other defaults than later ones.
void RenderSettings::Reset()
{
    ambientMode = AmbientMode::Trilight;
    ambientSkyColor = {0.55f, 0.65f, 0.80f, 1};
    ambientEquatorColor = {0.45f, 0.47f, 0.45f, 1};
    ambientGroundColor = {0.25f, 0.23f, 0.20f, 1};
    ambientIntensity = 1.0f;
    reflectionIntensity = 1.0f;
    fog = false;
    fogMode = FogMode::Linear;
    fogColor = {0.70f, 0.78f, 0.85f, 1};
    fogStartDistance = 0.0f;
    fogEndDistance = 300.0f;
    fogDensity = 0.01f;
    skybox.reset();
    sun = nullptr;
}

void SceneRenderSettings::Reflect(TypeInfo<SceneRenderSettings>& type)
{
    type.Field("ambientMode", &SceneRenderSettings::ambientMode)
        .Field("ambientSkyColor", &SceneRenderSettings::ambientSkyColor)
        .Field("ambientEquatorColor", &SceneRenderSettings::ambientEquatorColor)
        .Field("ambientGroundColor", &SceneRenderSettings::ambientGroundColor)
        .Field("ambientIntensity", &SceneRenderSettings::ambientIntensity)
        .Field("fog", &SceneRenderSettings::fog)
        .Field("fogMode", &SceneRenderSettings::fogMode)
        .Field("fogColor", &SceneRenderSettings::fogColor)
        .Field("fogStartDistance", &SceneRenderSettings::fogStartDistance)
        .Field("fogEndDistance", &SceneRenderSettings::fogEndDistance)
        .Field("fogDensity", &SceneRenderSettings::fogDensity)
        .Field("skybox", &SceneRenderSettings::skybox)
        .Field("sun", &SceneRenderSettings::sun);
}

// Copies values once, so a later change to a field shows only after another call.
void SceneRenderSettings::Apply() const
{
    RenderSettings::ambientMode = ambientMode;
    RenderSettings::ambientSkyColor = ambientSkyColor;
    RenderSettings::ambientEquatorColor = ambientEquatorColor;
    RenderSettings::ambientGroundColor = ambientGroundColor;
    RenderSettings::ambientIntensity = ambientIntensity;
    RenderSettings::fog = fog;
    RenderSettings::fogMode = fogMode;
    RenderSettings::fogColor = fogColor;
    RenderSettings::fogStartDistance = fogStartDistance;
    RenderSettings::fogEndDistance = fogEndDistance;
    RenderSettings::fogDensity = fogDensity;
    // An unset skybox or sun leaves the current one in place, unlike the plain values above, which
    // are overwritten.
    if (skybox)
        RenderSettings::skybox = skybox;
    if (sun)
        RenderSettings::sun = sun;
}
} // namespace engine
