/*
 * Poses an animal model from its animator's values after the frame's updates. While standing, one
 * phase driven by "Run" moves legs and head together; once "Die" is taken, the fall replaces the
 * gait for good.
 */
#include "livestock/WildAnimalPose.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/runtime/Time.h"

using namespace engine;

void WildAnimalPose::Reflect(TypeInfo<WildAnimalPose>& type)
{
    type.Field("legs", &WildAnimalPose::legs)
        .Field("head", &WildAnimalPose::head)
        .Field("strideDegrees", &WildAnimalPose::strideDegrees)
        .Field("stepsPerMetre", &WildAnimalPose::stepsPerMetre)
        .Field("fallSeconds", &WildAnimalPose::fallSeconds)
        .Field("lieDrop", &WildAnimalPose::lieDrop);
}

void WildAnimalPose::Awake()
{
    animator_ = GetComponent<Animator>();
    standPosition_ = transform()->localPosition();
}

void WildAnimalPose::LateUpdate()
{
    Animator* a = animator_.get();
    if (!a || !a->enabled())
        return;
    const float dt = Time::deltaTime;
    if (fallen_ < 0.0f && a->TakeTrigger("Die"))
        fallen_ = 0.0f;
    if (fallen_ >= 0.0f)
    {
        fallen_ += dt;
        // Halfway through a 0.6 s fall k is 0.5, giving 42.5 degrees and half the drop. The lower
        // bound avoids dividing by zero.
        const float k = Mathf::Clamp01(fallen_ / std::max(fallSeconds, 1e-3f));
        transform()->SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, 85.0f * k));
        transform()->SetLocalPosition(standPosition_ - Vector3{0.0f, lieDrop * k, 0.0f});
        return;
    }
    const float run = a->GetFloat("Run");
    // A run of 5 at 1.6 steps per metre advances 8 turns a second; wrapping keeps the phase small.
    phase_ = std::fmod(phase_ + run * stepsPerMetre * dt * 2.0f * Mathf::PI, 2.0f * Mathf::PI);
    // A walk at 2 swings 12 of the default 30 degrees, and 5 or more gives the full swing.
    const float swing = strideDegrees * std::min(run / 5.0f, 1.0f);
    for (std::size_t i = 0; i < legs.size(); ++i)
        if (Transform* leg = legs[i].get())
        {
            const float offset = (i % 2 == 0) ? 0.0f : Mathf::PI;
            leg->SetLocalRotation(Quaternion::Euler(swing * std::sin(phase_ + offset), 0.0f, 0.0f));
        }
    if (Transform* h = head.get())
        h->SetLocalRotation(Quaternion::Euler(run > 0.0f ? 4.0f * std::sin(2.0f * phase_) : 12.0f, 0.0f, 0.0f));
}
