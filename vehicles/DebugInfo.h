#pragma once
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "vehicles/SteeringWheelWidget.h"

/// Shows the steering-wheel widget's value, angle and pressed state in a text.
class DebugInfo : public engine::Behaviour
{
    ENGINE_COMPONENT(DebugInfo, engine::Behaviour)
  public:
    engine::Ref<engine::Text> debugText;
    engine::Ref<SteeringWheelWidget> steeringWheelController;

    static void Reflect(engine::TypeInfo<DebugInfo>& type);

  protected:
    void Update() override;
};
