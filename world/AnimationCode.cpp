/*
 * Runs a timed move of one transform's local rotation, position or scale toward one of two stored
 * values. The toggle flips isOpen and hands it to the overload that takes a state, which starts
 * the coroutine. Each move blends from the pose captured when it begins, so a call in mid-move
 * carries on from where the part stands instead of jumping to an end.
 */
#include "world/AnimationCode.h"

#include "engine/math/Mathf.h"
#include "engine/runtime/Time.h"

using namespace engine;

void AnimationCode::Reflect(TypeInfo<AnimationCode>& type)
{
    type.Field("animationTransform", &AnimationCode::animationTransform)
        .Field("minValue", &AnimationCode::minValue)
        .Field("maxValue", &AnimationCode::maxValue)
        .Field("duration", &AnimationCode::duration)
        .Field("transformType", &AnimationCode::transformType)
        .Method("AnimationPlay", static_cast<void (AnimationCode::*)()>(&AnimationCode::AnimationPlay));
}

void AnimationCode::Start()
{
    if (!animationTransform)
        animationTransform = transform();
}

void AnimationCode::AnimationPlay()
{
    isOpen = !isOpen;
    AnimationPlay(isOpen);
}

void AnimationCode::AnimationPlay(bool state)
{
    if (!animationTransform)
        animationTransform = transform();
    // An earlier move keeps running: both write the pose until each ends, and the later one ends last.
    StartCoroutine(Move(state));
}

Routine AnimationCode::Move(bool open)
{
    const Vector3 value = open ? maxValue : minValue;
    Transform* t = animationTransform.get();
    if (!t)
        co_return;
    const Quaternion rotFrom = t->localRotation();
    const Quaternion rotTo = Quaternion::Euler(value);
    // For a rotation this holds the scale, which the rotation branch does not use.
    const Vector3 from = transformType == TransformType::Position ? t->localPosition() : t->localScale();
    auto apply = [&](float k)
    {
        // The reference is looked up again on each step because the part can be destroyed between
        // frames; false then ends the coroutine.
        Transform* part = animationTransform.get();
        if (!part)
            return false;
        switch (transformType)
        {
        case TransformType::Rotation:
            part->SetLocalRotation(Quaternion::Lerp(rotFrom, rotTo, k));
            break;
        case TransformType::Position:
            part->SetLocalPosition(Vector3::Lerp(from, value, k));
            break;
        case TransformType::Scale:
            part->SetLocalScale(Vector3::Lerp(from, value, k));
            break;
        }
        return true;
    };
    float elapsed = 0.0f;
    // A duration of zero or less skips the loop, and with it the division, leaving the block below
    // to set the end value at once. With a duration of 1 and frames of 0.25 s, k runs 0.25, 0.5,
    // 0.75, 1.
    while (elapsed < duration)
    {
        elapsed += Time::deltaTime;
        if (!apply(Mathf::Clamp01(elapsed / duration)))
            co_return;
        co_await NextFrame{};
    }
    if (Transform* part = animationTransform.get())
    {
        if (transformType == TransformType::Rotation)
            part->SetLocalRotation(rotTo);
        else if (transformType == TransformType::Position)
            part->SetLocalPosition(value);
        else
            part->SetLocalScale(value);
    }
}
