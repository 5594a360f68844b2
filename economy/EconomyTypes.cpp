/*
 * Connects the economy to the rest of the game: it registers the economy's types with the engine,
 * then fills the save and clock hooks with callbacks that reach the wallet, phone and mission
 * board. The callbacks capture nothing and look up the current instance on every call, so they can
 * be installed before those objects exist. When an instance is absent, the work that needs it is
 * skipped.
 */
#include "economy/EconomyTypes.h"

#include "core/ClockHooks.h"
#include "core/FarmManager.h"
#include "core/SaveHooks.h"
#include "economy/DebitCard.h"
#include "economy/MarketFloating.h"
#include "economy/MiniMap.h"
#include "economy/MissionManager.h"
#include "economy/ParkStore.h"
#include "economy/ResalePoint.h"
#include "economy/Smartphone.h"
#include "economy/StoreCard.h"
#include "economy/StoreItemInfoManager.h"
#include "economy/StoreManager.h"
#include "economy/StorePoint.h"
#include "economy/WalletSettings.h"
#include "engine/reflect/TypeInfo.h"

void RegisterEconomyTypes()
{
    engine::RegisterType<WalletSettings>();
    engine::RegisterType<DebitCard>();
    engine::RegisterType<Smartphone>();
    engine::RegisterType<MarketFloating>();
    engine::RegisterType<StoreItem>();
    engine::RegisterType<StoreManager::IconType>();
    engine::RegisterType<StorePoint>();
    engine::RegisterType<StoreManager>();
    engine::RegisterType<StoreItemInfoManager>();
    engine::RegisterType<StoreCard>();
    engine::RegisterType<StoreFilterCard>();
    engine::RegisterType<ParkStore>();
    engine::RegisterType<MiniMap>();
    engine::RegisterType<MapPoint>();
    engine::RegisterType<ProductTag>();
    engine::RegisterType<MissionManager>();
    engine::RegisterType<MissionCard>();
    engine::RegisterType<MissionDestination>();
    engine::RegisterType<MissionObjective>();
    engine::RegisterType<ResalePoint>();

    SaveHooks& save = SaveHooks::Get();
    save.adoptWallet = [](std::shared_ptr<Wallet> wallet)
    {
        if (WalletSettings* ws = WalletSettings::instance.get())
        {
            // A save without a wallet gets a fresh one, so the component is never handed a null
            // wallet here.
            if (!wallet)
                wallet = std::make_shared<Wallet>();
            ws->wallet = std::move(wallet);
        }
        // Runs after the wallet has been replaced, so that the phone's figures are refreshed from
        // the new one. It runs even if there is no wallet component.
        if (Smartphone* phone = Smartphone::instance.get())
        {
            phone->UpdateMoney();
            phone->UpdateTotalDebts();
            phone->UpdateTotalRents();
        }
    };
    // The component's wallet takes precedence over the loaded player data. The result is null when
    // neither source has one, so callers must check it.
    save.currentWallet = []() -> std::shared_ptr<Wallet>
    {
        if (WalletSettings* ws = WalletSettings::instance.get(); ws && ws->wallet)
            return ws->wallet;
        // A map without the wallet component keeps the wallet it loaded.
        FarmManager* farm = FarmManager::instance.get();
        return farm && farm->gameData.playerData ? farm->gameData.playerData->wallet : nullptr;
    };
    save.setRowCropLabel = [](const std::string& text)
    {
        // Both the phone and its label may be missing, in which case the text is dropped and not
        // kept for later.
        if (Smartphone* phone = Smartphone::instance.get())
            if (engine::Text* label = phone->implementsRowCropLabel.get())
                label->text = text;
    };
    save.setMirrorsLabel = [](const std::string& text)
    {
        if (Smartphone* phone = Smartphone::instance.get())
            if (engine::Text* label = phone->vehiclesMirrorsLabel.get())
                label->text = text;
    };

    // Charging and refreshing the totals are separate hooks: the two charge callbacks do not call
    // the phone themselves, so whoever runs the clock decides when its totals are updated.
    ClockHooks& clock = ClockHooks::Get();
    clock.processDailyInstallmentsCharges = []
    {
        if (WalletSettings* ws = WalletSettings::instance.get())
            ws->ProcessDailyInstallmentsCharges();
    };
    clock.processDailyRentalCharges = []
    {
        if (WalletSettings* ws = WalletSettings::instance.get())
            ws->ProcessDailyRentalCharges();
    };
    clock.updateTotalDebts = []
    {
        if (Smartphone* phone = Smartphone::instance.get())
            phone->UpdateTotalDebts();
    };
    clock.generateMissions = []
    {
        if (MissionManager* board = MissionManager::Instance.get())
            board->GenerateMissions();
    };
    clock.updateTotalRents = []
    {
        if (Smartphone* phone = Smartphone::instance.get())
            phone->UpdateTotalRents();
    };
}
