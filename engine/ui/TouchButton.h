#pragma once
#include <set>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/PointerEventData.h"

namespace engine
{
/// An on-screen button for driving and acting: pressed while a finger (or the mouse) holds it; clicked from
/// the press until the button's next Update, so code running after the press in that frame, and before
/// the button in the next, sees it once.
class TouchButton : public Behaviour, public IPointerHandler
{
    ENGINE_COMPONENT(TouchButton, engine::Behaviour)
  public:
    std::string buttonName; ///< read through OnScreenControls::GetButton
    bool interactable = true;

    static void Reflect(TypeInfo<TouchButton>& type);

    /// The enabled buttons on active objects, in the order they were enabled.
    static const std::vector<TouchButton*>& Enabled();

    bool pressed() const { return !holders_.empty(); }
    bool clicked() const { return clicked_; }

    unsigned pointerEvents() const override { return kPointerDown | kPointerUp; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

  protected:
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::set<int> holders_;
    bool clicked_ = false;
};
} // namespace engine
