#pragma once
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"

/// Moves its object over the main camera at a fixed height, first 5 s after start, then every followInterval s.
class FollowCameraMain : public engine::Behaviour
{
    ENGINE_COMPONENT(FollowCameraMain, engine::Behaviour)
  public:
    engine::Ref<engine::Camera> CameraMain;
    float followInterval = 30.0f;
    int height = 0;

    static void Reflect(engine::TypeInfo<FollowCameraMain>& type);
    void FollowCam();

  protected:
    void Start() override;
};
