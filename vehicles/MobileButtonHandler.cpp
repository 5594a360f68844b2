/*
 * Turns a held touch button into a signed number, read live through Pressed() by MobileController
 * and copied once a frame into buttonPressed for anyone who polls.
 */
#include "vehicles/MobileButtonHandler.h"

using namespace engine;

void MobileButtonHandler::Reflect(TypeInfo<MobileButtonHandler>& type)
{
    type.Field("direction", &MobileButtonHandler::direction).Field("button", &MobileButtonHandler::button);
}

void MobileButtonHandler::Awake()
{
    if (!button)
        button = GetComponent<TouchButton>();
}

int MobileButtonHandler::Pressed() const
{
    const TouchButton* b = button.get();
    return b && b->pressed() && isActiveAndEnabled() ? direction : 0;
}

void MobileButtonHandler::Update() { buttonPressed = Pressed(); }
