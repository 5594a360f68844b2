/*
 * Plays the rifle's motion from three values that LateUpdate advances: raised_ moves toward its
 * target, recoil_ falls from 1 to 0 and reload_ counts seconds. Animator triggers only set these
 * values; the pose is then rebuilt from rest_, stored in Awake, so offsets never pile up.
 */
#include "player/RiflePose.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/runtime/Time.h"
#include "player/AnimatorEvents.h"

using namespace engine;

void RiflePose::Reflect(TypeInfo<RiflePose>& type)
{
    type.Field("raiseSeconds", &RiflePose::raiseSeconds)
        .Field("recoilSeconds", &RiflePose::recoilSeconds)
        .Field("reloadSeconds", &RiflePose::reloadSeconds);
}

void RiflePose::Awake()
{
    animator_ = GetComponent<Animator>();
    events_ = GetComponent<AnimatorEvents>();
    rest_ = transform()->localPosition();
}

void RiflePose::LateUpdate()
{
    Animator* a = animator_.get();
    if (!a || !a->enabled())
        return;
    const float dt = Time::deltaTime;
    if (a->TakeTrigger("GetArm"))
        raiseTarget_ = 1.0f;
    // Taken after "GetArm", so hiding wins when both are set in one frame.
    if (a->TakeTrigger("HideArm"))
        raiseTarget_ = 0.0f;
    if (a->TakeTrigger("Shot"))
        recoil_ = 1.0f;
    if (a->TakeTrigger("Reload"))
        reload_ = 0.0f;

    const float step = dt / std::max(raiseSeconds, 1e-3f);
    raised_ = raised_ < raiseTarget_ ? std::min(raiseTarget_, raised_ + step) : std::max(raiseTarget_, raised_ - step);
    recoil_ = std::max(0.0f, recoil_ - dt / std::max(recoilSeconds, 1e-3f));
    float tilt = 0.0f;
    if (reload_ >= 0.0f)
    {
        reload_ += dt;
        const float k = reload_ / std::max(reloadSeconds, 1e-3f);
        // With reloadSeconds at 3 the cartridge shows between 0.9 s and 2.25 s, and the events
        // fire only when that changes.
        const bool inHand = k > 0.3f && k < 0.75f;
        if (inHand != bulletShown_ && events_)
        {
            inHand ? events_->ShowBullet() : events_->HideBullet();
            bulletShown_ = inHand;
        }
        // Half a sine wave, back at zero when k reaches 1, so ending the reload causes no jump.
        tilt = std::sin(Mathf::PI * Mathf::Clamp01(k));
        if (k >= 1.0f)
            reload_ = -1.0f;
    }
    const float lowered = 1.0f - raised_;
    transform()->SetLocalPosition(rest_ + Vector3{0.0f, -0.35f * lowered + 0.01f * recoil_, -0.07f * recoil_});
    transform()->SetLocalRotation(
        Quaternion::Euler(40.0f * lowered - 7.0f * recoil_ + 18.0f * tilt, 0.0f, 28.0f * tilt));
}
