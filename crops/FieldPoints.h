#pragma once
#include "engine/content/RefCodec.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"

namespace engine
{
class MeshRenderer;
}
class SimpleVehicleController;

/// Bends the crop plants around it while the farm's tyre option is on: under a driven vehicle's wheel as it
/// moves, or on the farmer as he walks. A spot bends by half first and lies flat two seconds later.
class FlatCulturePoint : public engine::Behaviour
{
    ENGINE_COMPONENT(FlatCulturePoint, engine::Behaviour)
  public:
    engine::Ref<SimpleVehicleController> vehicleController;
    bool useInPlayerControl = false;
    float checkInterval = 0.5f; ///< the game time of the next check
    float radius = 1.0f;

    static constexpr float kInterval = 0.5f;
    static constexpr float kFlatDelay = 2.0f;
    static constexpr float kMinSpeed = 1.0f; ///< km/h

    static void Reflect(engine::TypeInfo<FlatCulturePoint>& type);

  protected:
    void Start() override;
    void Update() override;

  private:
    engine::Routine FlattenLater(engine::Vector3 at);
};

/// Fills the ground under its box with ripe soy, once: on the map's first start, after the crop store has
/// made its first fields, so a reload never fills harvested spots again.
class AutoPlanter : public engine::Behaviour
{
    ENGINE_COMPONENT(AutoPlanter, engine::Behaviour)
  public:
    engine::Ref<engine::MeshRenderer> m_MeshRenderer;

    static constexpr int kStage = 7;
    static constexpr float kSpacing = 0.5f;

    static void Reflect(engine::TypeInfo<AutoPlanter>& type);

    /// Sows the grid of 1 m steps over the bounds, both ends included; the number of plants it asked for.
    int PlantNow();

  protected:
    void Start() override;

  private:
    engine::Routine PlantAfterLoad();
};
