#pragma once
#include <vector>

#include "engine/content/RefCodec.h"
#include "engine/scene/Component.h"

class RotateObject;

/// A combine's header, coupled like any implement: its cutting slots, its measure point and its reel and
/// auger, which the combine takes over while the header is fitted.
class CutterPlatform : public engine::Behaviour
{
    ENGINE_COMPONENT(CutterPlatform, engine::Behaviour)
  public:
    engine::Ref<engine::Transform> harvestMeasurePoint;
    std::vector<engine::Ref<engine::Transform>> harvestPos;
    /// One object per cutting slot: a cut plays on it, and its renderer shows the crop being cut.
    std::vector<engine::Ref<engine::GameObject>> cultureAnimHarvest;
    std::vector<engine::Ref<RotateObject>> rotables;

    static void Reflect(engine::TypeInfo<CutterPlatform>& type);

    void TurnOnOffRotatables(bool state);
};
