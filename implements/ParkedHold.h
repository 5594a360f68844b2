#pragma once
#include "engine/physics/Rigidbody.h"

/// Keeps an uncoupled towed implement where it was left: wheels and a stand alone let it creep on a grade.
/// Slower than `kParkedSpeed` it is held still, and after `kSettleSeconds` so it rests until touched.
struct ParkedHold
{
    static constexpr float kParkedSpeed = 0.3f; ///< m/s
    static constexpr float kSettleSeconds = 1.0f;

    float parkedFor = 0.0f;

    /// One physics step of the body while it is uncoupled.
    void Step(engine::Rigidbody& rb, float dt);
};
