#pragma once
#include <memory>

#include "core/WeatherManager.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

/// An authoring tool placed in a scene: takes the live lighting into a settings record, to copy into a
/// day-part template, and puts a record back on the scene to try it.
class EnvironmentSampler : public engine::Behaviour
{
    ENGINE_COMPONENT(EnvironmentSampler, engine::Behaviour)
  public:
    std::shared_ptr<WeatherManager::EnvironmentSettings> sampledSettings;
    engine::Ref<engine::Light> sun;
    std::shared_ptr<engine::Material> skyboxMaterial;
    std::shared_ptr<engine::Material> cloudMaterial;
    /// Marks the tool in an editor's scene view; the game draws nothing for it.
    bool drawGizmo = true;

    static void Reflect(engine::TypeInfo<EnvironmentSampler>& type);

    /// Copies the sun, ambient colours, fog and the sky and cloud values into sampledSettings (made when
    /// missing); parts that are not set are left as they were.
    void SampleCurrentEnvironment();
    /// Applies sampledSettings back to the scene: the same values, under the same conditions.
    void TestCurrentEnvironment();
};
