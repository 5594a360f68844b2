#pragma once
#include <memory>

#include "core/Wallet.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/TypeInfo.h"

/// The farmer's saved state; shared with the player component while a map runs.
struct PlayerData
{
    static constexpr const char* kTypeName = "PlayerData";
    engine::Vector3 position;
    engine::Vector3 rotation; ///< Euler degrees
    float health = 100.0f;
    float hunger = 0.0f; ///< fill level 0..100
    float thirst = 0.0f; ///< fill level 0..100
    bool hasWeapon = false;
    std::shared_ptr<Wallet> wallet; ///< null until the scene's tree or the first save supplies it

    static void Reflect(engine::TypeInfo<PlayerData>& type);
};
