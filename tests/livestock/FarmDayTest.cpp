#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "../support/MapSession.h"
#include "app/GameTypes.h"
#include "core/FarmManager.h"
#include "core/WeatherManager.h"
#include "economy/MissionManager.h"
#include "economy/Money.h"
#include "economy/Smartphone.h"
#include "economy/StoreCard.h"
#include "economy/StoreItemInfoManager.h"
#include "economy/StoreManager.h"
#include "economy/WalletSettings.h"
#include "engine/storage/SaveFile.h"
#include "engine/ui/Toast.h"
#include "livestock/AnimalFarmManager.h"
#include "livestock/Food.h"
#include "player/PlayerPickup.h"
#include "vehicles/SimpleVehicleController.h"
#include "vehicles/VehiclesChanger.h"

using namespace engine;

namespace
{
GameObject* Find(const char* path) { return MapSession::Find(path); }

// A morning on the default map through the keyboard and the mouse only: at 07:00 the farmer takes the
// vegetable delivery from the farm to the cooperative across the road on the phone, carries the crate from
// the farm's marker into the pickup's bed, drives it over, gets out and walks into the cooperative's marker
// (paid); then he drives on to the food shop, buys a sack of cattle feed and tips it into the cows' trough. The map is
// opened again from its save: the herd is as he left it. The input is recorded; with LAVOURA_REPLAY_OUT set
// the recording is copied there (the replay the app tests play through the executable).
TEST(FarmDayTest, DeliversVegetablesInThePickupThenFeedsTheCowsAndTheHerdOutlastsAReload)
{
    RegisterGameTypes();
    engine::testing::Harness h;
    MapSession s(h);
    const std::string recording = h.dataDir() + "/farm_day.jsonl";
    ASSERT_TRUE(s.OpenRecorded(recording, 11));
    ASSERT_TRUE(s.Until([] { return FarmManager::instance && !FarmManager::instance->isSaving; }, 10));
    s.Wait(1.0f); // everything settles on the ground
    WeatherManager* clock = WeatherManager::Instance.get();
    EXPECT_EQ(clock->hour, 7);
    MissionManager* board = MissionManager::Instance.get();
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->activeMissions.size(), 5u) << "the board is filled at 07:00";
    WalletSettings* ws = WalletSettings::instance.get();
    const float balance = ws->Money().currency;
    PlayerPickup* hand = s.Farmer()->GetComponent<PlayerPickup>();

    // The phone's mission board: the vegetables from the farm to the cooperative.
    s.Click(Find("/PhoneUI/PhoneButton"));
    s.Click(Find("/PhoneUI/Phone/MissionsApp"));
    Smartphone* phone = Smartphone::instance.get();
    ASSERT_TRUE(phone->MissionScreen);
    ASSERT_TRUE(phone->MissionScreen->activeSelf()) << "the phone's Missões app opens the board";
    MissionCard* card = nullptr;
    for (MissionCard* c : board->cards())
    {
        const Mission& m = *board->activeMissions[static_cast<std::size_t>(c->missionIndex)];
        if (m.productTag.name == "Caixa de Legumes" && m.destination.Name == "Cooperativa Vale Verde")
            card = c;
    }
    ASSERT_NE(card, nullptr) << "seed 11 offers it";
    const int reward = card->price;
    s.Click(card->gameObject());
    s.Click(Find("/MissionUI/Board/Detalhe/Aceitar"));
    ASSERT_TRUE(board->UnderWay());
    s.Click(Find("/MissionUI/Board/Voltar"));
    s.Click(Find("/PhoneUI/Phone/Close"));
    EXPECT_FALSE(phone->MissionScreen->activeSelf());

    // Round the farmhouse and between the tractors to the farm's marker: the crate appears on its pallet.
    MissionDestination* farmPoint = Find("/Missões/Fazenda Duver Odov")->GetComponent<MissionDestination>();
    EXPECT_TRUE(farmPoint->MarkerShown());
    for (Vector3 p : {Vector3{-1, 0, -3.4f}, Vector3{14, 0, -1}, Vector3{22, 0, -1}, Vector3{36, 0, 4},
                      Vector3{37, 0, 30}, Vector3{40, 0, 46}})
        ASSERT_TRUE(s.WalkTo(p, true)) << p.x << " " << p.z;
    ASSERT_TRUE(s.Until([&] { return board->Cargo() != nullptr; }, 2)) << "the cargo is spawned";
    EXPECT_EQ(Toast::current(), "Leve o produto Caixa de Legumes até o local demarcado no mapa!");
    Ref<GameObject> crate(board->Cargo());
    s.Wait(1.0f);
    const Vector3 crateAt = crate->transform()->position();
    ASSERT_TRUE(s.WalkTo({crateAt.x, 0, crateAt.z + 1.3f}));
    ASSERT_TRUE(s.LookAt(crateAt));
    s.Tap(KeyCode::F);
    ASSERT_TRUE(hand->heldObject) << "the farmer holds the crate";

    // Beside the pickup's bed, the crate over it, let go.
    VehicleStats* pickup = MapSession::Vehicle("Caminhonete");
    ASSERT_NE(pickup, nullptr);
    Transform* body = pickup->transform();
    // Held up high, over the bed's side wall.
    const Vector3 bed = body->TransformPoint({0.0f, 2.6f, -1.45f});
    ASSERT_TRUE(s.WalkTo(body->TransformPoint({1.7f, 0.0f, -1.45f})));
    ASSERT_TRUE(s.LookAt(bed));
    s.Wait(1.0f);
    s.Tap(KeyCode::F);
    ASSERT_FALSE(hand->heldObject);
    s.Wait(1.5f);
    Vector3 offBed = crate->transform()->position() - body->TransformPoint({0.0f, 0.0f, -1.45f});
    EXPECT_GT(offBed.y, 1.0f);
    offBed.y = 0.0f;
    EXPECT_LT(offBed.magnitude(), 0.9f) << "the crate lies in the bed";

    // Round the pickup's nose to its door, in, north past the pens and west across the road to the cooperative.
    ASSERT_TRUE(s.WalkTo(body->TransformPoint({2.0f, 0.0f, 3.2f})));
    ASSERT_TRUE(s.WalkTo(body->TransformPoint({-2.0f, 0.0f, 3.2f})));
    ASSERT_TRUE(s.GetIn(*pickup));
    s.Wait(1.2f);
    for (Vector3 p :
         {Vector3{34, 0, 62}, Vector3{30, 0, 86}, Vector3{14, 0, 89}, Vector3{-30, 0, 93}, Vector3{-53, 0, 87}})
        ASSERT_TRUE(s.DriveTo(body, p)) << p.x << " " << p.z;
    ASSERT_TRUE(s.StopAndGetOut(*pickup));
    ASSERT_TRUE(crate) << "the crate rode along";
    const Vector3 coop = Find("/Missões/Cooperativa Vale Verde")->transform()->position();
    EXPECT_LT(Vector3::Distance(crate->transform()->position(), coop), 15.0f);
    ASSERT_TRUE(s.WalkTo(coop, true));
    ASSERT_TRUE(s.Until([&] { return !board->UnderWay(); }, 2)) << "walking into the marker completes it";
    EXPECT_EQ(Toast::current(), "Missão concluída! +" + money::Currency(static_cast<float>(reward)));
    EXPECT_FLOAT_EQ(ws->Money().currency, balance + static_cast<float>(reward));
    s.Wait(0.2f);
    EXPECT_FALSE(crate) << "the cargo is handed over";
    EXPECT_EQ(board->activeMissions.size(), 4u);

    // Back in the pickup, south to the food shop.
    ASSERT_TRUE(s.GetIn(*pickup, true));
    s.Wait(0.5f);
    for (Vector3 p : {Vector3{-45, 0, 75}, Vector3{-42, 0, 62}})
        ASSERT_TRUE(s.DriveTo(body, p)) << p.x << " " << p.z;
    ASSERT_TRUE(s.StopAndGetOut(*pickup));

    // At the counter: one sack of cattle feed, paid in one instalment; it drops onto the first parking slot.
    for (Vector3 p : {Vector3{-44, 0, 46}, Vector3{-44, 0, 36}, Vector3{-52, 0, 38.5f}})
        ASSERT_TRUE(s.WalkTo(p, true)) << p.x << " " << p.z;
    StoreManager* store = StoreManager::Instance.get();
    ASSERT_TRUE(s.Until([&] { return store->panelStore->activeSelf(); }, 2)) << "the food shop's screen opens";
    StoreCard* feedCard = nullptr;
    for (StoreCard* c : store->cards())
        if (c->storeItem->itemName == "Racao_Bovina")
            feedCard = c;
    ASSERT_NE(feedCard, nullptr);
    StoreItemInfoManager* info = StoreItemInfoManager::Instance.get();
    const std::size_t foods = FarmManager::instance->foodsLoadeds.size();
    s.Click(feedCard->gameObject());
    s.Click(info->bntGoToCart->gameObject());
    s.Click(info->bntFinalizeBuy->gameObject());
    ASSERT_EQ(FarmManager::instance->foodsLoadeds.size(), foods + 1) << "bought";
    Ref<GameObject> sack(FarmManager::instance->foodsLoadeds.back().get());
    ASSERT_TRUE(sack);
    EXPECT_EQ(sack->GetComponent<Food>()->foodType, FoodType::CowFood);
    ASSERT_TRUE(s.Until([&] { return !FarmManager::instance->isSaving; }, 10)) << "the purchase saves at once";

    // Out of the shop to the sack, and with it across the road to the cows' trough.
    ASSERT_TRUE(s.WalkTo({-52, 0, 35}));
    s.Wait(1.0f);
    const Vector3 sackAt = sack->transform()->position();
    ASSERT_TRUE(s.WalkTo({sackAt.x, 0, sackAt.z + 1.3f}));
    ASSERT_TRUE(s.LookAt(sackAt));
    s.Tap(KeyCode::F);
    ASSERT_TRUE(hand->heldObject) << "the farmer holds the sack";
    AnimalFarmManager* herd = AnimalFarmManager::instance.get();
    AnimalGroup& cows = *herd->groups[0];
    ASSERT_EQ(cows.animalType, "Vacas");
    const float before = cows.foodAmount;
    const std::optional<std::string> sackGuid = sack->GetComponent<Food>()->guid;
    ASSERT_TRUE(sackGuid);
    EXPECT_LE(before, 40.0f) << "the level the herd started with, or less since";
    // Walking (a sprinting farmer would leave the load behind), then the sack held up high over the pasture's
    // fence and lowered into the trough.
    // Lifted to chest height first, so it rides clear of the ground.
    ASSERT_TRUE(s.LookAt(s.Farmer()->transform()->position() + Vector3{0.0f, 0.7f, 4.0f}));
    for (Vector3 p : {Vector3{-46, 0, 40}, Vector3{-30, 0, 50}, Vector3{-12, 0, 51}})
        ASSERT_TRUE(s.WalkTo(p, false, 60.0f)) << p.x << " " << p.z;
    ASSERT_TRUE(hand->heldObject);
    ASSERT_TRUE(s.LookAt({-9.0f, 3.0f, 51.0f}));
    ASSERT_TRUE(s.WalkTo({-7.2f, 0, 51}));
    ASSERT_TRUE(hand->heldObject);
    const Vector3 trough = Find("/Criação/Pasto das Vacas/Cocho das Vacas")->transform()->position();
    ASSERT_TRUE(s.LookAt(trough + Vector3{0.0f, 0.8f, 0.0f}));
    ASSERT_TRUE(s.Until([&] { return !sack; }, 5)) << "the sack goes into the trough";
    EXPECT_FALSE(hand->heldObject);
    EXPECT_FLOAT_EQ(cows.foodAmount, 100.0f) << "a 25 kg sack fills the 10 kg trough of five cows";
    for (const FoodLoad& f : FarmManager::instance->gameData.foodsLoad)
        EXPECT_NE(f.Guid, sackGuid) << "the used sack leaves the save";

    // Saved from the phone.
    s.Click(Find("/PhoneUI/PhoneButton"));
    s.Click(Find("/PhoneUI/Phone/SaveApp"));
    ASSERT_TRUE(s.Until([&] { return FarmManager::instance->isSaving; }, 2));
    ASSERT_TRUE(s.Until([&] { return !FarmManager::instance->isSaving; }, 20));
    s.Click(Find("/PhoneUI/Phone/Close"));
    const AnimalGroup saved = cows;
    const float money = ws->Money().currency;

    s.input().StopRecording();
    std::printf("farm day: %d frames\n", s.frames());
    if (const char* outFile = std::getenv("LAVOURA_REPLAY_OUT"))
        std::filesystem::copy_file(recording, outFile, std::filesystem::copy_options::overwrite_existing);

    // The map again, from its save: the herd and the money as they were left.
    ASSERT_TRUE(h.LoadScene("Duver Odov"));
    ASSERT_TRUE(s.Until([] { return FarmManager::instance && !FarmManager::instance->isSaving; }, 10));
    s.Wait(0.5f);
    herd = AnimalFarmManager::instance.get();
    ASSERT_EQ(herd->groups.size(), 1u);
    const AnimalGroup& back = *herd->groups[0];
    EXPECT_EQ(back.animalType, "Vacas");
    EXPECT_EQ(back.quantity, saved.quantity);
    EXPECT_FLOAT_EQ(back.foodAmount, saved.foodAmount);
    EXPECT_FLOAT_EQ(back.health, saved.health);
    EXPECT_EQ(herd->farmSlots[0].currentGroup, herd->groups[0]);
    EXPECT_FLOAT_EQ(WalletSettings::instance->Money().currency, money);
}
} // namespace
