#pragma once

/// The motorcycle's plain rules, testable without a runtime.
namespace MotoRules
{
struct GearState
{
    int gear = 0;
    float ratio = 0.0f; ///< 0..1, how far into the gear
};

/// Gear from the speed (m/s): each of the n gears spans n m/s; gear 1 from standstill, n the cap.
GearState GearFromSpeed(float speedMs, int numOfGears);

/// One input axis step: toward the instruction x by x * sensitivity * dt, or back toward 0 by
/// returnRate * dt when x is 0, never past it.
float UpdateAxis(float axis, float x, float sensitivity, float returnRate, float dt);

/// What is left of a grounded wheel's sideways speed after a step, from its friction pair.
float SidewaysKeep(float staticFriction, float dynamicFriction);

/// Roll (degrees) toward the turn: grows with speed up to 10 m/s.
float TurnLean(float speedMs, float leanCurveValue);

/// Whether the motorcycle lies on its side or its back.
bool HasFallen(float upDotWorldUp);
} // namespace MotoRules
