/*
 * Carries lighting values between the live scene and one settings record, in either direction.
 * Sampling reads the sun, the global RenderSettings and two materials into sampledSettings;
 * testing writes the same fields back to the same places. The two bodies mirror each other, so a
 * value added to one needs its counterpart in the other.
 */
#include "core/EnvironmentSampler.h"

#include "engine/render/RenderSettings.h"
#include "engine/runtime/Log.h"

void EnvironmentSampler::Reflect(engine::TypeInfo<EnvironmentSampler>& type)
{
    type.Field("sampledSettings", &EnvironmentSampler::sampledSettings)
        .Field("sun", &EnvironmentSampler::sun)
        .Field("skyboxMaterial", &EnvironmentSampler::skyboxMaterial)
        .Field("cloudMaterial", &EnvironmentSampler::cloudMaterial)
        .Field("drawGizmo", &EnvironmentSampler::drawGizmo)
        .Method("SampleCurrentEnvironment", &EnvironmentSampler::SampleCurrentEnvironment)
        .Method("TestCurrentEnvironment", &EnvironmentSampler::TestCurrentEnvironment);
}

void EnvironmentSampler::SampleCurrentEnvironment()
{
    using engine::RenderSettings;
    // An existing record is overwritten in place, so anything else holding the pointer sees the
    // new values.
    if (!sampledSettings)
        sampledSettings = std::make_shared<WeatherManager::EnvironmentSettings>();
    WeatherManager::EnvironmentSettings& s = *sampledSettings;
    // With no sun set, the record keeps its earlier intensity and colour, or a fresh record's
    // defaults.
    if (engine::Light* light = sun.get())
    {
        s.sunIntensity = light->intensity;
        s.sunColor = light->color;
    }
    s.skyColor = RenderSettings::ambientSkyColor;
    s.equatorColor = RenderSettings::ambientEquatorColor;
    s.fogColor = RenderSettings::fogColor;
    s.fogEndDistance = RenderSettings::fogEndDistance;
    if (skyboxMaterial)
        s.atmosphere = skyboxMaterial->GetFloat("_AtmosphereThickness");
    if (cloudMaterial)
    {
        s.cloudBlend = cloudMaterial->GetFloat("_CloudsBlend");
        s.alpha = cloudMaterial->GetFloat("_Alpha");
    }
    engine::Log::Info("?? Ambiente capturado com sucesso!");
}

void EnvironmentSampler::TestCurrentEnvironment()
{
    using engine::RenderSettings;
    // No record is made here, unlike when sampling: applying a default one would replace the
    // scene's lighting with values that were never captured.
    if (!sampledSettings)
    {
        engine::Log::Warning("EnvironmentSampler: nothing sampled yet; the scene is left as it is");
        return;
    }
    const WeatherManager::EnvironmentSettings& s = *sampledSettings;
    if (engine::Light* light = sun.get())
    {
        light->intensity = s.sunIntensity;
        light->color = s.sunColor;
    }
    // These are static settings, so they are applied even when the sun and both materials are
    // unset.
    RenderSettings::ambientSkyColor = s.skyColor;
    RenderSettings::ambientEquatorColor = s.equatorColor;
    RenderSettings::fogColor = s.fogColor;
    RenderSettings::fogEndDistance = s.fogEndDistance;
    // The value goes into the shared material itself, so other users of that material change with
    // it.
    if (skyboxMaterial)
        skyboxMaterial->SetFloat("_AtmosphereThickness", s.atmosphere);
    if (cloudMaterial)
    {
        cloudMaterial->SetFloat("_CloudsBlend", s.cloudBlend);
        cloudMaterial->SetFloat("_Alpha", s.alpha);
    }
}
