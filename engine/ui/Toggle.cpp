/*
 * Holds an on/off state and enables or disables the check graphic to match. Clicks and SetIsOn
 * share one path, which stores and shows the state before notifying.
 */
#include "engine/ui/Toggle.h"

namespace engine
{
void Toggle::Reflect(TypeInfo<Toggle>& type)
{
    type.Field("isOn", &Toggle::isOn_)
        .Field("graphic", &Toggle::graphic)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Method("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::Awake()
{
    Selectable::Awake();
    // Matches the graphic to the loaded state without running listeners.
    ShowGraphic();
}

void Toggle::SetIsOn(bool on)
{
    if (on == isOn_)
        return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(Variant(on));
}

void Toggle::SetIsOnWithoutNotify(bool on)
{
    isOn_ = on;
    ShowGraphic();
}

void Toggle::ShowGraphic()
{
    if (Graphic* g = graphic.get())
        g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(const PointerEventData&)
{
    if (IsInteractable())
        SetIsOn(!isOn_);
}
} // namespace engine
