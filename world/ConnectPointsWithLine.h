#pragma once
#include "engine/content/RefCodec.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Component.h"

/// Keeps the two points of the line on its object at two transforms (a cable, a hose).
class ConnectPointsWithLine : public engine::Behaviour
{
    ENGINE_COMPONENT(ConnectPointsWithLine, engine::Behaviour)
  public:
    engine::Ref<engine::Transform> startPoint;
    engine::Ref<engine::Transform> endPoint;
    engine::Ref<engine::LineRenderer> lineRenderer;

    static void Reflect(engine::TypeInfo<ConnectPointsWithLine>& type);

  protected:
    void Start() override;
    void Update() override;
};
