/*
 * Sets up livestock scenes in code for tests. The constructor registers a sack template with the
 * farm; Build then makes the troughs, the herd and the list's row and fills in the manager
 * pointer, which is null before that, so group and trough may be called only afterwards. A feeding
 * test drops a sack with DropSack, lets Settle step the scene until the sack is used up or stays
 * lying, and reads the result from group(i). RunMinutes moves game time on and leaves the clock
 * stopped.
 */
#pragma once
// A farm with the clock, the wallet, three slots with their troughs side by side and the livestock list.
#include <gtest/gtest.h>

#include "../economy/EconomyFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/SaveFile.h"
#include "engine/text/Random.h"
#include "livestock/AnimalFarmManager.h"
#include "livestock/Food.h"

class LivestockFixture : public EconomyFixture
{
  protected:
    static constexpr int kSlots = 3;

    LivestockFixture()
    {
        auto sack = std::make_shared<engine::Template>();
        sack->tree = {{"name", "Sack"}, {"tag", "Food"}};
        sack->tree["components"] =
            engine::Json::array({{{"type", "Rigidbody"}, {"fields", {{"mass", 25}}}},
                                 {{"type", "BoxCollider"}, {"fields", {{"size", {0.4, 0.4, 0.4}}}}},
                                 {{"type", "Food"}}});
        sack->assetPath = "templates/Sack";
        // DropSack gives its item this same category string, so the two have to change together.
        farm.farm->packingPrefabsGame->prefabTypeCategorizeds.push_back({"Food/Racao", {{sack, 180}}});
    }

    /// Builds the manager on a scene whose herd is `herd`, and starts it (it writes and reads its file).
    void Build(std::vector<AnimalGroup> herd)
    {
        engine::GameObject* root = engine::GameObject::Create("AnimalFarm");
        // Inactive while it is being filled, so the manager starts at SetActive(true) below, when
        // its slots, groups and row template are already in place.
        root->SetActive(false);
        manager = root->AddComponent<AnimalFarmManager>();
        for (int i = 0; i < kSlots; ++i)
        {
            engine::GameObject* slot = engine::GameObject::Create("Cocho " + std::to_string(i));
            slot->transform()->SetPosition({10.0f + i * 10.0f, 0.5f, 0.0f}); // clear of the farmer at the origin
            auto* box = slot->AddComponent<engine::BoxCollider>();
            box->isTrigger = true;
            // Centred at y 0.5, the box reaches from the ground to y 1.0, the height under which
            // Settle counts a sack as lying in the trough. With centres at x 10, 20 and 30 and a
            // width of 2, neighbouring boxes stay 8 m apart.
            box->size = {2.0f, 1.0f, 2.0f};
            auto* trough = slot->AddComponent<SlotBehaviour>();
            engine::GameObject* fill = engine::GameObject::Create("Fill", slot->transform());
            trough->foodFill = fill->transform();
            FarmSlot s;
            s.slotName = "Pasto " + std::to_string(i);
            s.slotObject = trough;
            s.productPrice = 3;
            manager->farmSlots.push_back(s);
        }
        // Each group is copied, so a test has to look at group(i) to see changes, not at the value
        // it passed in.
        for (AnimalGroup& g : herd)
            manager->groups.push_back(std::make_shared<AnimalGroup>(g));
        engine::GameObject* canvas = MakeCanvas("Livestock");
        engine::GameObject* grid = MakeBox("Grid", canvas, {0, 0, 600, 600}, false);
        manager->gridParent = grid->GetComponent<engine::RectTransform>();
        engine::GameObject* rowObj = MakeBox("Row", canvas, {0, 500, 600, 80}, false);
        auto* row = rowObj->AddComponent<AnimalSlotUI>();
        row->nameText = MakeBox("Name", rowObj, {0, 40, 300, 40}, false)->AddComponent<engine::Text>();
        row->quantityText = MakeBox("Qtd", rowObj, {0, 0, 300, 40}, false)->AddComponent<engine::Text>();
        row->healthBar = MakeBox("Health", rowObj, {300, 40, 150, 40})->GetComponent<engine::Image>();
        row->foodBar = MakeBox("Food", rowObj, {300, 0, 150, 40})->GetComponent<engine::Image>();
        row->sellButton = MakeBox("Sell", rowObj, {450, 0, 75, 80})->AddComponent<engine::Button>();
        row->collectButton = MakeBox("Collect", rowObj, {525, 0, 75, 80})->AddComponent<engine::Button>();
        manager->rowTemplate = row;
        root->SetActive(true);
        harness.Step();
    }

    static AnimalGroup Cows(int quantity, float food = 100.0f, float health = 80.0f)
    {
        AnimalGroup g;
        g.animalType = "Vacas";
        g.slotType = "Pasto";
        g.foodType = FoodType::CowFood;
        g.quantity = quantity;
        g.health = health;
        g.foodAmount = food;
        g.producesGoods = true;
        g.productName = "Leite";
        g.basePrice = 100.0f;
        g.maxPrice = 300.0f;
        return g;
    }
    static AnimalGroup Pigs(int quantity, float food = 100.0f)
    {
        // Slot type, health, prices and product name stay those of the cows; producesGoods is what
        // switches the product off.
        AnimalGroup g = Cows(quantity, food);
        g.animalType = "Porcos";
        g.foodType = FoodType::PigFood;
        g.producesGoods = false;
        return g;
    }

    /// A sack from the shop, saved in the game state, dropped 1.5 m above the trough of slot i.
    Food* DropSack(int slot, int kg, FoodType type, int quality = 80)
    {
        StoreItem item;
        item.itemName = "Sack";
        item.itemCategory = "Food/Racao";
        item.foodDetails.foodType = type;
        item.foodDetails.foodAmount = kg;
        item.foodDetails.foodQuality = quality;
        // The sack is read back as the last entry of foodsLoadeds, so nothing may be added to that
        // list between these two lines.
        farm.farm->InstantiateProduct(item, {10.0f + slot * 10.0f, 2.0f, 0.0f}, {}, false, engine::NewGuid(), true);
        return farm.farm->foodsLoadeds.back()->GetComponent<Food>();
    }
    /// Steps until the sack is used up or has lain in the trough a while.
    bool Settle(Food* food)
    {
        engine::Ref<Food> ref(food);
        int still = 0;
        harness.StepUntil(
            [&]
            {
                if (!ref || ref->gameObject()->destroyPending())
                    return true;
                // Counts steps in a row: one step at y 1.0 or higher starts the count again, so a
                // sack still falling or bouncing out does not pass for a resting one.
                still = ref->transform()->position().y < 1.0f ? still + 1 : 0;
                return still > 30;
            });
        // Asked again because the stepping also ends for a sack that merely lies there: true means
        // used up, false means it was left over.
        return !ref || ref->gameObject()->destroyPending();
    }
    /// Runs the clock on by whole game minutes.
    void RunMinutes(int minutes)
    {
        for (int i = 0; i < minutes; ++i)
        {
            // Compared for inequality, so midnight works too: 23:59 is 1439 and the next minute is
            // 0.
            const int stamp = clock->hour * 60 + clock->minutes;
            // Makes one frame worth 60 game seconds, whatever the harness's frame length is: at
            // 0.02 s a frame the multiplier is 3000.
            clock->timeMultiplier = 60.0f / harness.frameSeconds();
            harness.StepUntil([&] { return clock->hour * 60 + clock->minutes != stamp; });
        }
        // Stopped, so frames stepped later for physics do not add game minutes.
        clock->timeMultiplier = 0.0f;
    }

    AnimalGroup& group(int i) { return *manager->groups[static_cast<std::size_t>(i)]; }
    SlotBehaviour* trough(int i) { return manager->farmSlots[static_cast<std::size_t>(i)].slotObject.get(); }

    AnimalFarmManager* manager = nullptr;
};
