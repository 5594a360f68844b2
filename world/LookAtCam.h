#pragma once
#include "engine/scene/Component.h"

/// Keeps a sign parallel to the view: its forward axis follows the main camera's forward axis.
class LookAtCam : public engine::Behaviour
{
    ENGINE_COMPONENT(LookAtCam, engine::Behaviour)
  protected:
    void Update() override;
};
