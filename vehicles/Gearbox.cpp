/*
 * Holds the gear rules: table look-ups for the current range, shifts through forward and reverse,
 * and the switch between ranges. A shift changes the gear at once, then sets a target engine speed
 * and isShifting for the code that drives the engine speed. Moving between first and reverse
 * starts no such shift.
 */
#include "vehicles/Gearbox.h"

#include <algorithm>
#include <cmath>

#include "engine/text/Format.h"

int Gearbox::Index(int currentGear, std::size_t count)
{
    // An empty table would make the upper bound -1, below the lower one. The 0 is no valid index
    // then, so callers test for empty first.
    if (count == 0)
        return 0;
    return std::clamp(currentGear - 1, 0, static_cast<int>(count) - 1);
}

float Gearbox::CurrentRatio() const
{
    const auto& r = GetCurrentGearRatios();
    return r.empty() ? 0.0f : r[static_cast<std::size_t>(Index(currentGear, r.size()))];
}

float Gearbox::CurrentCap() const
{
    const auto& s = GetCurrentGearSpeeds();
    return s.empty() ? 0.0f : s[static_cast<std::size_t>(Index(currentGear, s.size()))];
}

std::string Gearbox::GearName() const
{
    if (isReverse)
        return "R";
    const auto& n = GetCurrentGearNames();
    return n.empty() ? std::string() : n[static_cast<std::size_t>(Index(currentGear, n.size()))];
}

void Gearbox::SimulateGearShift(float rpmChangeFactor)
{
    // A factor of -1 at 2500 of 3000 rpm gives -500, which the clamp lifts to the idle 800.
    shiftTargetRPM = std::clamp(currentRPM + maxRPM * rpmChangeFactor, idleRPM, maxRPM);
    isShifting = true;
}

void Gearbox::SimulateRevMatch(float targetRPM)
{
    shiftTargetRPM = std::clamp(targetRPM, idleRPM, maxRPM);
    isShifting = true;
}

void Gearbox::ShiftUp()
{
    const int last = static_cast<int>(GetCurrentGearRatios().size());
    if (isReverse)
    {
        // Reverse gears count down on an upshift: reverse 3, 2, 1, then forward 1.
        if (currentGear <= 1)
        {
            isReverse = false;
            currentGear = 1;
            RefreshGearName();
            return;
        }
        currentGear -= 1;
    }
    else
    {
        if (currentGear >= last)
            return;
        currentGear += 1;
    }
    // An upshift lets the engine fall to idle, with the throttle held at 0 until it gets there.
    SimulateGearShift(-1.0f);
}

void Gearbox::ShiftDown(float driveWheelRpm)
{
    const int last = static_cast<int>(GetCurrentGearRatios().size());
    if (isReverse)
    {
        if (currentGear >= last)
            return;
        currentGear += 1;
        SimulateGearShift(-1.0f);
        return;
    }
    if (currentGear <= 1)
    {
        isReverse = true;
        currentGear = 1;
        RefreshGearName();
        return;
    }
    // Going from L2 to L1 at 20 wheel rpm estimates 20 x 4 x 5 + 800 = 1200, doubled to 2400. The
    // lower gear is passed in because currentGear still holds the old one.
    shiftTargetRPM = std::clamp(2.0f * EstimateRPM(currentGear - 1, driveWheelRpm), idleRPM, maxRPM);
    currentGear -= 1;
    isShifting = true;
}

float Gearbox::EstimateRPM(int gear, float driveWheelRpm) const
{
    const auto& r = GetCurrentGearRatios();
    if (r.empty())
        return idleRPM;
    const int n = static_cast<int>(r.size());
    float ratio = r[static_cast<std::size_t>(std::clamp(gear, 1, n) - 1)];
    return std::clamp(std::fabs(driveWheelRpm) * ratio * 5.0f + idleRPM, idleRPM, maxRPM);
}

std::optional<std::string> Gearbox::TrySwitchGearbox(float currentSpeed, float inputThrottle)
{
    if (gearSpeedsLow.empty())
        return std::nullopt;
    const float last = gearSpeedsLow.back();
    // With the default low table the last speed is 10, so anything above 12 is refused, in both
    // directions.
    if (currentSpeed > last + 2.0f)
        return engine::Format(kRangeRefusal, last);
    // An empty result means a switch or a held throttle; only isLowGear tells them apart.
    if (inputThrottle > 0.1f)
        return std::nullopt;
    isLowGear = !isLowGear;
    currentGear = std::max(currentGear, 1);
    return std::nullopt;
}
