#pragma once
#include <functional>
#include <memory>
#include <string>

#include "core/SilageMap.h"
#include "core/Wallet.h"
#include "engine/runtime/Routine.h"

namespace engine
{
class GameObject;
}

/// The game state's calls into the crop store, the ground-type map, the wallet and phone, the silage
/// manager, the vehicle registry and the livestock groups. Each owning subsystem fills its entries once, when
/// its types are registered, with a call through its manager's static instance; an empty entry is skipped,
/// so a map without that manager still loads and saves.
struct SaveHooks
{
    /// Starts the crop load; it runs on later frames.
    std::function<void()> loadCulture;
    /// Writes the crop file.
    std::function<void()> saveCultureData;
    /// Writes the index map; the save waits for the routine to end.
    std::function<engine::Routine()> saveTextureToBytes;
    /// The silage manager takes the tree's dictionary; buildVisuals after a load.
    std::function<void(std::shared_ptr<SilageDictionary> maps, bool buildVisuals)> adoptSilageMaps;
    /// The wallet component takes the loaded wallet and the phone refreshes its totals.
    std::function<void(std::shared_ptr<Wallet> wallet)> adoptWallet;
    /// The wallet component's wallet, for the save.
    std::function<std::shared_ptr<Wallet>()> currentWallet;
    /// The registry hears of every vehicle the game state spawns or forgets.
    std::function<void(engine::GameObject& vehicle)> registerVehicle;
    std::function<void(engine::GameObject& vehicle)> unregisterVehicle;
    /// Takes the player out of the vehicle being driven.
    std::function<void()> exitVehicle;
    /// Writes the map-item file and the legacy plant list.
    std::function<void()> saveMapItems;
    /// Writes the livestock-group file.
    std::function<void()> saveAnimalsGroup;
    /// The phone's option labels.
    std::function<void(const std::string& text)> setRowCropLabel;
    std::function<void(const std::string& text)> setMirrorsLabel;

    static SaveHooks& Get()
    {
        static SaveHooks hooks;
        return hooks;
    }
};
