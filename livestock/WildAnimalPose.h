#pragma once
#include <vector>

#include "core/Animator.h"
#include "engine/content/RefCodec.h"
#include "engine/scene/Component.h"

/// Moves an animal model from its animator: the legs swing with the "Run" speed, and "Die" lays the model on
/// its side. Without an enabled animator the model keeps its pose.
class WildAnimalPose : public engine::Behaviour
{
    ENGINE_COMPONENT(WildAnimalPose, engine::Behaviour)
  public:
    std::vector<engine::Ref<engine::Transform>> legs; ///< hips; odd ones swing against even ones
    engine::Ref<engine::Transform> head;
    float strideDegrees = 30.0f; ///< leg swing at a run
    float stepsPerMetre = 1.6f;
    float fallSeconds = 0.6f;
    float lieDrop = 0.15f; ///< how far the model sinks when it lies down, m

    static void Reflect(engine::TypeInfo<WildAnimalPose>& type);

  protected:
    void Awake() override;
    void LateUpdate() override;

  private:
    engine::Ref<Animator> animator_;
    float phase_ = 0.0f;
    float fallen_ = -1.0f; ///< seconds since "Die"; negative while standing
    engine::Vector3 standPosition_;
};
