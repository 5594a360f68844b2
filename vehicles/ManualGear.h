#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

/// An on-screen H-pattern gear lever: the player drags the knob (the scroll view's content); the nearest slot
/// within reach becomes the gear, its name shows and a click plays. Nothing reads the gear.
class ManualGear : public engine::Behaviour
{
    ENGINE_COMPONENT(ManualGear, engine::Behaviour)
  public:
    /// Knob positions of the slots in the content's parent space: 0 is reverse, n is gear n.
    std::vector<engine::Vector2> gearsRect = {{35, -40},  {0, 0},      {80, -40},  {80, -165},
                                              {120, -40}, {125, -165}, {170, -40}, {170, -165}};
    engine::Ref<engine::RectTransform> gearUI;
    engine::Ref<engine::ScrollRect> gearScroll;
    float smallestDistance = 5.0f;
    engine::Vector2 contentPosition;
    float distance = 0.0f;
    int lastGear = -2;
    int closestGearIndex = -2;
    engine::Ref<engine::Text> gearLabel;
    engine::Vector2 minClamp;
    engine::Vector2 maxClamp;
    engine::Ref<engine::AudioSource> _source;
    std::shared_ptr<engine::AudioClip> gearChange;
    std::shared_ptr<engine::AudioClip> wrongGear;

    static void Reflect(engine::TypeInfo<ManualGear>& type);

    /// Reads the knob, picks the gear, clamps the knob into the slots' rectangle.
    void CheckGear();
    void UpdateVisualGear(int gear);
    engine::Vector2 ClampPosition(engine::Vector2 p) const;
    /// "R" for −1, "N" for 0, else the number.
    static std::string GearName(int gear);

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    engine::RectTransform* Knob() const;
    void ShowGear(int gear);
    int listener_ = 0;
};
