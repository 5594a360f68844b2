#pragma once
#include <functional>

/// The clock's calls into the managers of the wallet, the phone, the crops, the silage piles and the
/// mission board. Each owning subsystem fills its entries once, when its types are registered, with a call
/// through its manager's static instance; an empty entry is skipped, so a map without that manager runs.
struct ClockHooks
{
    std::function<void()> processDailyInstallmentsCharges;
    std::function<void()> processDailyRentalCharges;
    std::function<void()> updateTotalDebts;
    std::function<void()> updateTotalRents;
    std::function<void(bool growth, int day)> initializeCultureMatrices;
    std::function<void()> incrementSilageStage;
    std::function<void()> generateMissions;

    static ClockHooks& Get()
    {
        static ClockHooks hooks;
        return hooks;
    }
};
