#pragma once
#include "engine/content/RefCodec.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

/// Slides an object between two local positions, always from one end to the other; bound to buttons and
/// scene events.
class PositionLerp : public engine::Behaviour
{
    ENGINE_COMPONENT(PositionLerp, engine::Behaviour)
  public:
    engine::Ref<engine::Transform> moveLerp;
    engine::Vector3 startPos;
    engine::Vector3 endPos;
    bool isMove = false;
    float lerpTime = 2.0f;
    float elapsedTime = 0.0f;
    int animState = 0; ///< 1 slides toward endPos, 0 back toward startPos

    static void Reflect(engine::TypeInfo<PositionLerp>& type);

    void Goto();
    void Backto();
    /// Goto, then Backto after lerpTime seconds.
    void PingPong();
    /// Switches animState between 0 and 1 and slides; any other state is left as it is.
    void SetInteractPosLerp();
    void InteractPosLerp() { SetInteractPosLerp(); }

  protected:
    void Update() override;

  private:
    void Slide(int state);
};
