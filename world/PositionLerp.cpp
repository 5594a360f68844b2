/*
 * Slides a transform between two local positions over lerpTime seconds. The public calls all go
 * through Slide, which records the direction and restarts the clock; Update then moves the
 * transform until the fraction reaches 1. A slide begins at the opposite end, so reversing in
 * mid-slide first jumps there.
 */
#include "world/PositionLerp.h"

#include "engine/math/Mathf.h"
#include "engine/runtime/Time.h"

using namespace engine;

void PositionLerp::Reflect(TypeInfo<PositionLerp>& type)
{
    type.Field("moveLerp", &PositionLerp::moveLerp)
        .Field("startPos", &PositionLerp::startPos)
        .Field("endPos", &PositionLerp::endPos)
        .Field("lerpTime", &PositionLerp::lerpTime)
        .Field("animState", &PositionLerp::animState)
        .Method("Goto", &PositionLerp::Goto)
        .Method("Backto", &PositionLerp::Backto)
        .Method("PingPong", &PositionLerp::PingPong)
        .Method("SetInteractPosLerp", &PositionLerp::SetInteractPosLerp)
        .Method("InteractPosLerp", &PositionLerp::InteractPosLerp);
}

void PositionLerp::Slide(int state)
{
    animState = state;
    elapsedTime = 0.0f;
    isMove = true;
}

void PositionLerp::Goto() { Slide(1); }
void PositionLerp::Backto() { Slide(0); }

void PositionLerp::PingPong()
{
    Goto();
    Invoke("Backto", lerpTime);
}

void PositionLerp::SetInteractPosLerp()
{
    int next = animState;
    if (animState == 0)
        next = 1;
    else if (animState == 1)
        next = 0;
    Slide(next);
}

void PositionLerp::Update()
{
    if (!isMove)
        return;
    elapsedTime += Time::deltaTime;
    // A lerpTime of zero or less lands on the end in one frame; 0.5 s of 2 s gives 0.25.
    const float t = lerpTime > 0.0f ? Mathf::Clamp01(elapsedTime / lerpTime) : 1.0f;
    if (Transform* m = moveLerp.get())
    {
        if (animState == 1)
            m->SetLocalPosition(Vector3::Lerp(startPos, endPos, t));
        else if (animState == 0)
            m->SetLocalPosition(Vector3::Lerp(endPos, startPos, t));
    }
    // Outside the check on moveLerp, so the slide also ends when there is nothing to move.
    if (t >= 1.0f)
    {
        isMove = false;
        elapsedTime = 0.0f;
    }
}
