/*
 * Shows a hint and clears it once Update has counted its time; ShowHint sets the text and the flag
 * but never restarts the count.
 */
#include "core/HintLabel.h"

#include "engine/runtime/Time.h"

using namespace engine;

void HintLabel::Reflect(TypeInfo<HintLabel>& type)
{
    // The cast picks the one-argument overload; the bare name would be ambiguous.
    type.Field("hintLabel", &HintLabel::hintLabel)
        .Field("show", &HintLabel::show)
        .Field("time", &HintLabel::time)
        .Field("duration", &HintLabel::duration)
        .Method("ShowHint", static_cast<void (HintLabel::*)(std::string)>(&HintLabel::ShowHint));
}

void HintLabel::Awake() { Instance = this; }

void HintLabel::OnDestroy()
{
    if (Instance.get() == this)
        Instance = nullptr;
}

void HintLabel::ShowHint(std::string message)
{
    if (Text* label = hintLabel.get())
        label->text = std::move(message);
    show = true;
}

void HintLabel::ShowHint(const std::string& message, float newDuration)
{
    duration = newDuration;
    ShowHint(message);
}

void HintLabel::Update()
{
    if (!show)
        return;
    // With duration 3 and one-second frames, three frames bring time to 3 and the fourth clears
    // the text.
    if (time < duration)
        time += Time::deltaTime;
    else
    {
        time = 0.0f;
        show = false;
        if (Text* label = hintLabel.get())
            label->text.clear();
    }
}
