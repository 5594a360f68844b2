#pragma once
#include <string>
#include <vector>

#include "engine/content/RefCodec.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace engine
{
/// An on-screen stick: dragging moves the knob up to movementRange from the centre; the value is that offset
/// over movementRange (inside the unit circle) and returns to zero on release.
class OnScreenStick : public Behaviour, public IPointerHandler
{
    ENGINE_COMPONENT(OnScreenStick, engine::Behaviour)
  public:
    float movementRange = 50.0f; ///< canvas units
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    Ref<RectTransform> handle; ///< the knob; defaults to the first child with a rect transform

    static void Reflect(TypeInfo<OnScreenStick>& type);

    /// The enabled sticks on active objects, in the order they were enabled.
    static const std::vector<OnScreenStick*>& Enabled();

    Vector2 value() const { return value_; }

    unsigned pointerEvents() const override { return kPointerDown | kPointerUp | kPointerDrag; }
    void OnPointerDown(const PointerEventData& e) override { Move(e); }
    void OnDrag(const PointerEventData& e) override { Move(e); }
    void OnPointerUp(const PointerEventData& e) override;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Move(const PointerEventData& e);
    void Place(Vector2 offsetUnits);
    Vector2 value_;
};

/// Reads the on-screen controls of the open scene by name.
class OnScreenControls
{
  public:
    /// Sum of the active sticks' values on that axis, clamped to -1..1.
    static float GetAxis(const std::string& name);
    /// True while an active touch button of that name is held.
    static bool GetButton(const std::string& name);
    /// True from a press of an active touch button of that name until the button's next Update (presses
    /// arrive after Update, so LateUpdate sees each press once).
    static bool GetButtonDown(const std::string& name);
};
} // namespace engine
