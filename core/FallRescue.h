#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"

/// The pose a loose item (a seed bag, a food sack) goes back to when it falls out of the world: recorded
/// 3 s after it starts, checked every 30 s from 30 s on. The body is made kinematic while it is put back;
/// its owner makes it dynamic again a second later.
struct FallRescue
{
    static constexpr float kStartPropsDelay = 3.0f;
    static constexpr float kResetPeriod = 30.0f;
    static constexpr float kLostBelowY = -100.0f;
    static constexpr float kReleaseDelay = 1.0f;

    engine::Vector3 startPos;
    engine::Quaternion startRot;

    void Record(const engine::Transform& t)
    {
        startPos = t.position();
        startRot = t.rotation();
    }
    /// True when the item was lost and has been put back (the caller schedules the release).
    bool PutBackIfLost(engine::Transform& t, engine::Rigidbody* body) const
    {
        if (t.position().y >= kLostBelowY || !body || body->isKinematic)
            return false;
        body->isKinematic = true;
        t.SetPositionAndRotation(startPos, startRot);
        return true;
    }
    static void Release(engine::Rigidbody* body)
    {
        if (body)
            body->isKinematic = false;
    }
};
