#pragma once
#include <optional>
#include <string>

#include "core/FallRescue.h"
#include "core/FoodStats.h"
#include "core/SavedItems.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"

/// A food sack, bale or ammunition box lying in the world. Troughs and the rifle's pick-up use it up and
/// take it out of the game state by its GUID; one that falls out of the world is put back.
class Food : public engine::Behaviour, public ISavedFood, public FallRescue
{
    ENGINE_COMPONENT(Food, engine::Behaviour)
  public:
    FoodType foodType = FoodType::CowFood;
    int foodAmount = 0; ///< kilograms; cartridges for ammunition
    std::string foodName;
    int foodQuality = 0;
    std::optional<std::string> guid;
    engine::Ref<engine::Rigidbody> rb;

    static void Reflect(engine::TypeInfo<Food>& type);

    void GetStartProps();
    void ResetPos();
    void SetProps();
    /// Leaves the game state and the world.
    void UseUp();

    // ISavedFood
    void ApplyRecord(const FoodLoad& record, SpawnReason reason) override;

  protected:
    void Start() override;
};
