#pragma once
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

/// Turns a camera rig's follow target from two values: heading from x (a full turn), pitch from y (45°).
class CameraController : public engine::Behaviour
{
    ENGINE_COMPONENT(CameraController, engine::Behaviour)
  public:
    /// The rig's follow target (our stand-in for a virtual camera: the camera rig follows this transform).
    engine::Ref<engine::Transform> _virtual;

    static void Reflect(engine::TypeInfo<CameraController>& type);

    void ChangeZoom(engine::Vector2 zoom);
};
