#pragma once
#include <optional>
#include <string>
#include <vector>

/// The two-range, four-gear gearbox with reverse of the driving controller: its tables, its state and the
/// three gear operations, as plain rules over plain fields (the controller is one, and tests make their own).
/// Reverse gear N uses forward gear N's ratio and speed of the current range.
struct Gearbox
{
    std::vector<std::string> gearNamesLow{"L1", "L2", "L3", "L4"};
    std::vector<std::string> gearNamesHigh{"H1", "H2", "H3", "H4"};
    std::vector<float> gearRatiosLow{4.0f, 3.5f, 3.0f, 2.5f};
    std::vector<float> gearSpeedsLow{4.0f, 6.0f, 8.0f, 10.0f};
    std::vector<float> gearRatiosHigh{2.0f, 1.8f, 1.4f, 1.0f};
    std::vector<float> gearSpeedsHigh{15.0f, 20.0f, 30.0f, 40.0f};
    int currentGear = 0; ///< 1-based; content gives the starting gear
    bool isLowGear = true;
    bool isReverse = false;
    bool isShifting = false;
    float shiftTargetRPM = 0.0f;
    float idleRPM = 800.0f;
    float maxRPM = 3000.0f;
    float currentRPM = 0.0f;
    std::string currentGearName;

    static constexpr const char* kRangeRefusal =
        "<color=red>Para trocar de caixa, reduza a velocidade para {0}km.</color>";

    const std::vector<float>& GetCurrentGearRatios() const { return isLowGear ? gearRatiosLow : gearRatiosHigh; }
    const std::vector<float>& GetCurrentGearSpeeds() const { return isLowGear ? gearSpeedsLow : gearSpeedsHigh; }
    const std::vector<std::string>& GetCurrentGearNames() const { return isLowGear ? gearNamesLow : gearNamesHigh; }

    /// clamp(currentGear - 1, 0, count - 1) into a table of that many entries; 0 for an empty table. Every
    /// look-up goes through it, so a gear number of 0 or past the table never reads outside it.
    static int Index(int currentGear, std::size_t count);
    /// The current range's ratio and speed cap of the selected gear (0 when the table is empty).
    float CurrentRatio() const;
    float CurrentCap() const;
    /// "R" in reverse, else the current range's name of the selected gear (empty without names).
    std::string GearName() const;
    void RefreshGearName() { currentGearName = GearName(); }

    /// Gear changes. driveWheelRpm is the mean |rpm| of the drive wheels (the downshift's rev target).
    void ShiftUp();
    void ShiftDown(float driveWheelRpm);
    /// The range switch; the refusal text (with the last low speed in it) when the speed is too high.
    std::optional<std::string> TrySwitchGearbox(float currentSpeed, float inputThrottle);

    /// Engine speed at gear n for a drive-wheel rpm, before the downshift doubles it.
    float EstimateRPM(int gear, float driveWheelRpm) const;
    /// Starts a gear change whose target is currentRPM + maxRPM * factor, clamped to idle..max.
    void SimulateGearShift(float rpmChangeFactor);
    void SimulateRevMatch(float targetRPM);
};
