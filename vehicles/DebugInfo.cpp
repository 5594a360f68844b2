/*
 * Rewrites the text each frame from the wheel's current readings, as long as both references are
 * set.
 */
#include "vehicles/DebugInfo.h"

#include "engine/text/Format.h"

using namespace engine;

void DebugInfo::Reflect(TypeInfo<DebugInfo>& type)
{
    type.Field("debugText", &DebugInfo::debugText)
        .Field("steeringWheelController", &DebugInfo::steeringWheelController);
}

void DebugInfo::Update()
{
    Text* text = debugText.get();
    SteeringWheelWidget* wheel = steeringWheelController.get();
    if (!text || !wheel)
        return;
    // The Brazilian Portuguese culture writes fractional values with a decimal comma.
    text->text = Format(Culture::PtBR(), "Input value: {0} Angle value: {1} Pressed: {2}", wheel->GetInput(),
                        wheel->GetAngle(), wheel->isPressed());
}
