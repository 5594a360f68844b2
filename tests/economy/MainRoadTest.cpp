#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "../support/MapSession.h"
#include "app/GameTypes.h"
#include "core/FarmManager.h"
#include "core/WeatherManager.h"
#include "crops/CultureStages.h"
#include "crops/GrassManager.h"
#include "economy/MarketFloating.h"
#include "economy/Money.h"
#include "economy/ParkStore.h"
#include "economy/Smartphone.h"
#include "economy/StoreCard.h"
#include "economy/StoreItemInfoManager.h"
#include "economy/StoreManager.h"
#include "economy/WalletSettings.h"
#include "engine/ui/Toast.h"
#include "implements/Harvest.h"
#include "implements/HitchModule.h"
#include "implements/HitchPoints.h"
#include "implements/SiloManager.h"
#include "implements/TrailerImplementStats.h"
#include "implements/Trailler_Quorvane.h"
#include "player/PlayerPickup.h"
#include "vehicles/SimpleVehicleController.h"
#include "vehicles/VehiclesChanger.h"

using namespace engine;

namespace
{
GameObject* Find(const char* path)
{
    GameObject* g = GameObject::Find(path);
    EXPECT_NE(g, nullptr) << path;
    return g;
}

/// The stages of the plants on field 1 (x 40..140, z -60..40).
std::vector<int> FieldOneStages()
{
    std::vector<int> stages;
    for (const CultureData& c : GrassManager::Instance->Records())
        if (c.pos.x >= 40 && c.pos.x <= 140 && c.pos.z >= -60 && c.pos.z <= 40)
            stages.push_back(c.curStage);
    return stages;
}

// A season's main road on the default map, through the keyboard and the mouse only: the farmer sows a strip of
// corn on field 1, moves the clock on from the phone until it is ripe, buys the combine and its grain header at
// the dealer on instalments, backs the combine onto the header and couples it with the interact press, drives
// across the asphalt road to field 1 and harvests the strip; the two-wheel-drive tractor couples the yard's grain
// trailer and the combine, come round alongside it, pours its tank in from the spout button. The tractor tows the
// trailer over the hill to the town's buying silo, sells about half of the corn there (a second work press stops
// the sale), brings the rest back into the first farm silo, and the phone saves the game; opened again from the
// save, the map has the silo's corn and the money. The input is recorded; with LAVOURA_REPLAY_OUT set the
// recording is copied there (the replay the app tests play through the executable).
TEST(MainRoadTest, SowsHarvestsSellsHalfInTownAndStoresTheRestInTheFarmSilo)
{
    RegisterGameTypes();
    engine::testing::Harness h;
    MapSession s(h);
    const std::string recording = h.dataDir() + "/main_road.jsonl";
    ASSERT_TRUE(s.OpenRecorded(recording, 13));
    ASSERT_TRUE(s.Until([] { return VehiclesChanger::Instance && !VehiclesChanger::Instance->vehicles.empty(); }, 2));
    s.Wait(1.0f);
    VehicleStats* tractor = MapSession::Vehicle("Trator_4x4");
    PlanterQuorvane* planter = MapSession::Planter();
    ASSERT_NE(tractor, nullptr);
    ASSERT_NE(planter, nullptr);
    PlayerPickup* hand = s.Farmer()->GetComponent<PlayerPickup>();
    VehiclesChanger* registry = VehiclesChanger::Instance.get();

    // Sowing: the sack of corn by the barn into the planter, the planter coupled, a strip across field 1.
    GameObject* bag = MapSession::SeedBagOf("Milho");
    ASSERT_NE(bag, nullptr);
    Ref<GameObject> bagRef = bag;
    const Vector3 bagAt = bag->transform()->position();
    ASSERT_TRUE(s.WalkTo({-1.0f, 0.0f, -3.4f}, false, 30, 0.25f));
    ASSERT_TRUE(s.WalkTo(bagAt + Vector3{0.0f, 0.0f, -1.2f}, false, 30, 0.25f));
    ASSERT_TRUE(s.LookAt(bagAt));
    s.Tap(KeyCode::F);
    ASSERT_TRUE(hand->heldObject);
    Transform* body = planter->transform();
    const Vector3 hopper = body->TransformPoint({0.0f, 1.0f, -2.15f}) + Vector3{0.0f, 0.3f, 0.0f};
    const Vector3 side = body->TransformPoint({0.0f, 0.0f, -4.4f});
    ASSERT_TRUE(s.WalkTo({side.x, 0.0f, side.z}, false, 30, 0.25f));
    ASSERT_TRUE(s.LookAt(hopper));
    ASSERT_TRUE(s.WalkTo(body->TransformPoint({0.0f, 0.0f, -3.75f}), false, 30, 0.25f));
    ASSERT_TRUE(s.LookAt(hopper));
    ASSERT_TRUE(s.Until([&] { return !bagRef; }, 5.0f));
    const Vector3 eye = body->position();
    ASSERT_TRUE(s.WalkTo(body->TransformPoint({-2.3f, 0.0f, -3.0f}), false, 30, 0.25f));
    ASSERT_TRUE(s.WalkTo(body->TransformPoint({-2.3f, 0.0f, -0.4f}), false, 30, 0.25f));
    ASSERT_TRUE(s.LookAt(eye));
    s.Tap(KeyCode::F);
    ASSERT_TRUE(s.Until([&] { return planter->IsCoupled(); }, 3.0f));
    Vector3 door = tractor->enterExitPoints[0]->position();
    Vector3 out = door - tractor->transform()->position();
    out.y = 0.0f;
    ASSERT_TRUE(s.LookAt(door + Vector3{0.0f, 1.7f, 0.0f}));
    ASSERT_TRUE(s.WalkTo(door + out.normalized() * 0.6f, false, 30, 0.25f));
    s.Tap(KeyCode::E);
    ASSERT_TRUE(registry->playerInsideVehicle);
    s.Wait(1.2f);
    s.Tap(KeyCode::V);
    ASSERT_TRUE(planter->allowPainting);
    s.Tap(KeyCode::Alpha1);
    s.Tap(KeyCode::Alpha5);
    s.input().InjectKey(KeyCode::W, true);
    ASSERT_TRUE(s.Until([&] { return tractor->transform()->position().x >= 78.0f; }, 60));
    s.input().InjectKey(KeyCode::W, false);
    s.Tap(KeyCode::V);
    s.input().InjectKey(KeyCode::S, true);
    ASSERT_TRUE(s.Until([&] { return tractor->vehicle->currentSpeed < 0.5f; }, 20));
    s.input().InjectKey(KeyCode::S, false);
    s.Wait(1.0f);
    s.Tap(KeyCode::E);
    ASSERT_FALSE(registry->playerInsideVehicle);
    const std::size_t sown = FieldOneStages().size();
    ASSERT_GT(sown, 100u);
    std::printf("main road: sown %zu plants by frame %d\n", sown, s.frames());

    // The phone's weather screen moves the clock on until every sown plant is ripe.
    WeatherManager* clock = WeatherManager::Instance.get();
    s.Click(Find("/PhoneUI/PhoneButton"));
    s.Click(Find("/PhoneUI/Phone/WeatherApp"));
    auto ripe = []
    {
        for (int st : FieldOneStages())
            if (st != CultureStages::GetCultureStageRange("Milho").second)
                return false;
        return true;
    };
    for (int i = 0; i < 80 && !ripe(); ++i)
    {
        const int hours = clock->currentDay * 24 + clock->hour;
        s.Click(Find("/PhoneUI/Phone/WeatherScreen/Advance"));
        ASSERT_TRUE(s.Until([&] { return clock->currentDay * 24 + clock->hour == hours + 6; }, 30));
        s.Wait(0.2f);
    }
    ASSERT_TRUE(ripe());
    std::printf("main road: ripe on day %d, frame %d\n", clock->currentDay, s.frames());
    s.Click(Find("/PhoneUI/Phone/WeatherScreen/Back"));
    s.Click(Find("/PhoneUI/Phone/Close"));

    // Off the field, round the farm and across the road to the dealer's counter.
    for (Vector3 p : {Vector3{30, 0, -14}, Vector3{-18, 0, -12}, Vector3{-30, 0, -6}, Vector3{-44, 0, -24},
                      Vector3{-52, 0, -21.5f}})
        ASSERT_TRUE(s.WalkTo(p, true, 60)) << p.x << " " << p.z;
    StoreManager* store = StoreManager::Instance.get();
    ASSERT_TRUE(s.Until([&] { return store->panelStore->activeSelf(); }, 2));
    StoreItemInfoManager* info = StoreItemInfoManager::Instance.get();
    WalletSettings* ws = WalletSettings::instance.get();
    for (const char* item : {"Colheitadeira_Graos", "Plataforma_Graos"})
    {
        StoreCard* card = nullptr;
        for (StoreCard* c : store->cards())
            if (c->storeItem->itemName == item)
                card = c;
        ASSERT_NE(card, nullptr) << item;
        s.Click(card->gameObject());
        s.Click(info->bntGoToCart->gameObject());
        s.Click(Find("/StoreUI/PanelStore/Installments/Buttons/Parcela 4"));
        s.Click(info->bntFinalizeBuy->gameObject());
        ASSERT_EQ(Toast::current().substr(0, 16), "Compra efetuada ") << Toast::current();
        // A step back from the counter and up to it again opens the store for the next item.
        ASSERT_TRUE(s.WalkTo({-52, 0, -24}));
        ASSERT_TRUE(s.WalkTo({-52, 0, -21.5f}));
        ASSERT_TRUE(s.Until([&] { return store->panelStore->activeSelf(); }, 2));
    }
    VehicleStats* combine = MapSession::Vehicle("Colheitadeira_Graos");
    ASSERT_NE(combine, nullptr);
    EXPECT_EQ(ws->Money().debts.size(), 24u) << "both on 12 instalments";

    // Into the combine, an S south to line up behind the header, then straight back onto its coupling.
    HitchModule* module = combine->GetComponentInChildren<HitchModule>();
    ASSERT_NE(module, nullptr);
    GameObject* header = nullptr;
    for (const Ref<GameObject>& g : FarmManager::instance->trailerImplementStats)
        if (g && g->name() == "Plataforma_Graos")
            header = g.get();
    ASSERT_NE(header, nullptr);
    ASSERT_TRUE(s.WalkTo({-56, 0, -24}));
    door = combine->enterExitPoints[0]->position();
    out = door - combine->transform()->position();
    out.y = 0.0f;
    ASSERT_TRUE(s.WalkTo(door + out.normalized() * 0.6f, false, 30, 0.25f));
    s.Tap(KeyCode::E);
    ASSERT_TRUE(registry->playerInsideVehicle);
    ASSERT_EQ(registry->_nearestVehicle.get(), combine);
    s.Wait(1.2f);
    Transform* cb = combine->transform();
    SimpleVehicleController* car = combine->vehicle.get();
    const Vector3 hx = header->transform()->position();
    for (Vector3 p : {Vector3{-60, 0, -38}, Vector3{-56, 0, -46}, Vector3{hx.x, 0, -54}, Vector3{hx.x, 0, -60}})
        ASSERT_TRUE(s.DriveTo(cb, p)) << p.x << " " << p.z;
    s.input().InjectKey(KeyCode::W, false);
    s.input().InjectKey(KeyCode::S, true);
    ASSERT_TRUE(s.Until([&] { return car->currentSpeed < 0.3f; }, 20));
    s.input().InjectKey(KeyCode::S, false);
    s.Wait(0.5f);
    for (int i = 0; i < 8 && !car->isReverse; ++i)
        s.Tap(KeyCode::Alpha4);
    ASSERT_TRUE(car->isReverse);
    s.input().InjectKey(KeyCode::W, true);
    int steer = 0;
    const bool reached = s.Until(
        [&]
        {
            if (module->InRange())
                return true;
            // Backing up, the heading follows the steering the other way round.
            const float err = Mathf::DeltaAngle(cb->eulerAngles().y, 180.0f) + (cb->position().x - hx.x) * 4.0f;
            int want = err > 2.0f ? -1 : err < -2.0f ? 1 : 0;
            if (want != steer)
            {
                s.input().InjectKey(KeyCode::D, want > 0);
                s.input().InjectKey(KeyCode::A, want < 0);
                steer = want;
            }
            return cb->position().z > hx.z + 6.0f;
        },
        60);
    s.input().InjectKey(KeyCode::W, false);
    s.input().InjectKey(KeyCode::D, false);
    s.input().InjectKey(KeyCode::A, false);
    s.input().InjectKey(KeyCode::S, true);
    s.Until([&] { return car->currentSpeed < 0.3f; }, 20);
    s.input().InjectKey(KeyCode::S, false);
    ASSERT_TRUE(reached && module->InRange());

    // Out, to the side of the coupling, the interact press on it, and back in.
    s.Wait(0.5f);
    s.Tap(KeyCode::E);
    ASSERT_FALSE(registry->playerInsideVehicle);
    const Vector3 engate = header->transform()->TransformPoint({0.0f, 0.3f, 0.15f});
    ASSERT_TRUE(s.WalkTo(engate + Vector3{4.5f, 0.0f, 1.5f}, false, 30, 0.25f));
    ASSERT_TRUE(s.WalkTo(engate + Vector3{3.7f, 0.0f, 0.1f}, false, 30, 0.25f));
    ASSERT_TRUE(s.LookAt(engate + Vector3{1.5f, 0.0f, 0.0f}));
    s.Tap(KeyCode::F);
    ASSERT_TRUE(s.Until([&] { return module->isHitched && !module->isHitchingInProgress; }, 10));
    Harvest* harvest = combine->GetComponent<Harvest>();
    ASSERT_TRUE(harvest->HeaderFitted());
    door = combine->enterExitPoints[0]->position();
    out = door - cb->position();
    out.y = 0.0f;
    ASSERT_TRUE(s.WalkTo(door + out.normalized() * 0.6f + Vector3{0, 0, 2.0f}, false, 30, 0.25f));
    ASSERT_TRUE(s.WalkTo(door + out.normalized() * 0.6f, false, 30, 0.25f));
    s.Tap(KeyCode::E);
    ASSERT_TRUE(registry->playerInsideVehicle);
    s.Wait(1.2f);
    for (int i = 0; i < 8 && car->isReverse; ++i)
        s.Tap(KeyCode::Alpha5);
    ASSERT_FALSE(car->isReverse);

    // Across the asphalt road and the open ground south of the farm, onto the sown strip, the header working.
    for (Vector3 p :
         {Vector3{-48, 0, -42}, Vector3{-30, 0, -50}, Vector3{0, 0, -45}, Vector3{24, 0, -14}, Vector3{32, 0, -4.2f}})
        ASSERT_TRUE(s.DriveTo(cb, p)) << p.x << " " << p.z;
    s.input().InjectKey(KeyCode::W, false);
    s.Tap(KeyCode::V);
    ASSERT_TRUE(harvest->canHarvest());
    ASSERT_TRUE(s.DriveTo(cb, {68, 0, -4.2f}));
    std::printf("main road: harvested %.1f kg of %s, frame %d\n", harvest->seedType().seedStock,
                ProductName(harvest->seedType()).c_str(), s.frames());
    EXPECT_EQ(ProductName(harvest->seedType()), "Milho");
    EXPECT_GT(harvest->seedType().seedStock, 100.0f);
    const std::vector<int> after = FieldOneStages();
    EXPECT_GT(std::count(after.begin(), after.end(), CultureStages::kCornStalk), 50) << "stubble where it was cut";
    s.Tap(KeyCode::V);
    ASSERT_FALSE(harvest->canHarvest());
    const float harvested = harvest->seedType().seedStock;
    std::printf("main road: %.1f kg in the tank\n", harvested);

    // The two-wheel-drive tractor backs onto the yard's grain trailer first, so the yard's lane south of the
    // trailer is clear for the combine: east along the yard, out onto the trailer's line well past its eye,
    // and straight back.
    // The yard's grain trailer, the one of its kind nearest the silos.
    GameObject* trailerObject = nullptr;
    for (const Ref<GameObject>& g : FarmManager::instance->trailerImplementStats)
        if (g && g->name() == "Carreta_Graos" &&
            (!trailerObject || Vector3::Distance(g->transform()->position(), {20, 0, 6}) <
                                   Vector3::Distance(trailerObject->transform()->position(), {20, 0, 6})))
            trailerObject = g.get();
    ASSERT_NE(trailerObject, nullptr);
    Trailler_Quorvane* trailer = trailerObject->GetComponent<Trailler_Quorvane>();
    Transform* tb = trailer->transform();
    Vector3 axis = tb->forward();
    axis.y = 0.0f;
    axis = axis.normalized();
    ASSERT_TRUE(s.StopAndGetOut(*combine));
    VehicleStats* small = MapSession::Vehicle("Trator_4x2");
    ASSERT_NE(small, nullptr);
    door = small->enterExitPoints[0]->position();
    out = door - small->transform()->position();
    out.y = 0.0f;
    // South of the plough and the trailer parked below the silos' grates.
    ASSERT_TRUE(s.WalkTo({14, 0, 2.5f}, true, 60));
    ASSERT_TRUE(s.WalkTo(door + out.normalized() * 2.5f, true, 60));
    ASSERT_TRUE(s.GetIn(*small));
    s.Wait(1.2f);
    Transform* body2 = small->transform();
    ASSERT_TRUE(s.Follow(
        body2, {8, 0, 2}, {1, 0, 0}, false, [&] { return body2->position().x > 30.0f; }, 60));
    ASSERT_TRUE(s.BackOntoAndCouple(*small, *trailer)) << "the tractor backs up to the trailer's eye, coupled";
    std::printf("main road: trailer coupled at frame %d\n", s.frames());

    // Back to the combine on the field; it backs off the strip's end, comes round south of the farm and in
    // from the west alongside the trailer, its spout over the trailer's bed.
    const Vector3 bed = tb->TransformPoint({0.0f, 0.0f, -3.7f});
    const Vector3 alongside = bed + Vector3{axis.z, 0.0f, -axis.x} * 5.0f - axis * 0.6f;
    ASSERT_TRUE(s.WalkTo(tb->TransformPoint({-2.8f, 0.0f, -0.2f})));
    ASSERT_TRUE(s.WalkTo(tb->TransformPoint({-2.5f, 0.0f, -7.5f}), true));
    ASSERT_TRUE(s.WalkTo(tb->TransformPoint({2.5f, 0.0f, -8.0f}), true));
    door = combine->enterExitPoints[0]->position();
    out = door - cb->position();
    out.y = 0.0f;
    ASSERT_TRUE(s.WalkTo(door + out.normalized() * 2.5f, true, 60));
    ASSERT_TRUE(s.GetIn(*combine));
    s.Wait(1.2f);
    for (int i = 0; i < 8 && !car->isReverse; ++i)
        s.Tap(KeyCode::Alpha4);
    ASSERT_TRUE(car->isReverse);
    s.input().InjectKey(KeyCode::W, true);
    ASSERT_TRUE(s.Until([&] { return cb->position().x < 60.0f; }, 30));
    s.input().InjectKey(KeyCode::W, false);
    ASSERT_TRUE(s.Stop(car));
    for (int i = 0; i < 8 && car->isReverse; ++i)
        s.Tap(KeyCode::Alpha5);
    ASSERT_FALSE(car->isReverse);
    s.Tap(KeyCode::Alpha1);
    ASSERT_FALSE(car->isLowGear);
    for (Vector3 p : {Vector3{58, 0, -16}, Vector3{24, 0, -18}, Vector3{12, 0, -15}})
        ASSERT_TRUE(s.DriveTo(cb, p)) << p.x << " " << p.z;
    ASSERT_TRUE(s.Follow(
        cb, alongside - axis * 14.0f, axis, false,
        [&] { return Vector3::Dot(cb->position() - alongside, axis) > -0.3f; }, 60));
    ASSERT_TRUE(s.Stop(car));

    // The spout button pours the tank into the trailer.
    s.Click(Find("/DrivingCanvas/Descarga"));
    ASSERT_TRUE(s.Until([&] { return harvest->seedType().seedStock <= 0.0f && !harvest->grainDeployOpened; }, 20))
        << "the tank empties";
    EXPECT_TRUE(s.Until([] { return Toast::current() == "Trailer descarregado com sucesso!"; }, 5)) << Toast::current();
    const SeedType& load = *trailer->Stats()->seedType;
    EXPECT_EQ(ProductName(load), "Milho");
    EXPECT_NEAR(load.seedStock, harvested, 0.01f) << "all of the tank is in the trailer";
    std::printf("main road: %.2f kg in the trailer, frame %d\n", load.seedStock, s.frames());
    ASSERT_TRUE(s.StopAndGetOut(*combine));

    // The loaded trailer behind the two-wheel-drive tractor, round the yard, out onto the asphalt road and north
    // over the hill to the town's buying silo.
    SimpleVehicleController* car2 = small->vehicle.get();
    // Round the trailer's tail, the way the farmer came, to the tractor's door.
    for (Vector3 p : {Vector3{2.5f, 0.0f, -8.0f}, Vector3{-2.5f, 0.0f, -7.5f}, Vector3{-3.2f, 0.0f, -0.2f}})
        ASSERT_TRUE(s.WalkTo(tb->TransformPoint(p), true)) << p.x << " " << p.z;
    ASSERT_TRUE(s.GetIn(*small));
    s.Wait(1.2f);
    for (int i = 0; i < 8 && car2->isReverse; ++i)
        s.Tap(KeyCode::Alpha5);
    ASSERT_FALSE(car2->isReverse);
    // Stopped, into a range and gear: the high range's second on the road, the low range's top gear (10 km/h)
    // for the lines onto the grates, where a hard stop from road speed would jackknife the trailer.
    auto gear = [&](bool low, int n)
    {
        if (!s.Stop(car2))
            return false;
        if (car2->isLowGear != low)
            s.Tap(KeyCode::Alpha1);
        // One change at a time: the box takes none while it is still shifting.
        for (int i = 0; i < 8 && car2->currentGear != n; ++i)
        {
            s.Tap(car2->currentGear < n ? KeyCode::Alpha5 : KeyCode::Alpha4);
            s.Until([&] { return !car2->isShifting; }, 3);
        }
        return car2->isLowGear == low && car2->currentGear == n && !car2->isReverse;
    };
    auto upright = [&] { return Vector3::Angle(Vector3::up(), tb->up()) < 15.0f; };
    ASSERT_TRUE(gear(true, 4));
    // Along the line from one point to another until past the second.
    auto towAlong = [&](Vector3 from, Vector3 to)
    {
        const Vector3 dir = (to - from).normalized();
        return s.Follow(
            body2, from, dir, false, [&] { return Vector3::Dot(body2->position() - to, dir) > 0.0f; }, 120);
    };
    std::printf("main road: towing in %s from frame %d\n", car2->currentGearName.c_str(), s.frames());
    for (Vector3 p :
         {Vector3{40, 0, 2}, Vector3{38, 0, -10}, Vector3{20, 0, -14}, Vector3{-6, 0, -14}, Vector3{-14.5f, 0, -4}})
        ASSERT_TRUE(s.DriveTo(body2, p, {}, 120)) << p.x << " " << p.z;
    s.input().InjectKey(KeyCode::W, false);
    ASSERT_TRUE(gear(false, 2));
    ASSERT_TRUE(s.Follow(
        body2, {-14.5f, 0, 0}, {0, 0, 1}, false, [&] { return body2->position().z > 364.0f; }, 600));
    ASSERT_TRUE(upright()) << "over the hill";
    ASSERT_TRUE(gear(true, 4));
    ASSERT_TRUE(towAlong({-14.5f, 0, 364}, {6, 0, 384}));
    Transform* drop = trailer->RayDropPoint.get();
    ASSERT_TRUE(s.Follow(
        body2, {6, 0, 384}, {0, 0, 1}, false, [&] { return drop->position().z > 403.0f; }, 60));
    ASSERT_TRUE(s.Stop(car2));
    ASSERT_TRUE(upright());
    std::printf("main road: drop point at (%.2f %.2f) over the buying silo's grate, frame %d\n", drop->position().x,
                drop->position().z, s.frames());

    // The work control starts the sale over the grate; a second press stops it about half way. What was sold
    // is paid once, at the month's price, from the buying silo.
    const float price = MarketFloating::instance->GetMarketFloat("Milho");
    const float balance = ws->Money().currency;
    const float loaded = load.seedStock;
    s.Tap(KeyCode::V);
    ASSERT_TRUE(trailer->offsetDrop) << "the sale starts over the grate";
    ASSERT_TRUE(s.Until([&] { return load.seedStock <= loaded * 0.5f; }, 5));
    s.Tap(KeyCode::V);
    ASSERT_TRUE(s.Until([&] { return !trailer->offsetDrop; }, 2));
    const float sold = loaded - load.seedStock;
    const int paid = money::RoundHalfEven(sold * price);
    std::printf("main road: sold %.2f kg at R$ %.4f/kg for R$ %d, %.2f kg kept, frame %d\n", sold, price, paid,
                load.seedStock, s.frames());
    EXPECT_GT(load.seedStock, loaded * 0.3f);
    EXPECT_FLOAT_EQ(ws->Money().currency, balance + static_cast<float>(paid)) << "paid once";
    const std::string pix = "<color=green>Você recebeu um Pix de <i>" + money::Currency(static_cast<float>(paid)) +
                            "</i> de Cerealista da Cidade.</color>";
    EXPECT_TRUE(s.Until([&] { return Toast::current() == pix; }, 15)) << Toast::current();
    EXPECT_FLOAT_EQ(ws->Money().currency, balance + static_cast<float>(paid)) << "paid once";
    const SeedType* bought = Find("/Silos/Cerealista da Cidade")->GetComponent<SiloManager>()->Entry("Milho");
    ASSERT_NE(bought, nullptr);
    EXPECT_EQ(bought->seedStock, 0.0f) << "the buyer keeps none of it";

    // Round the town's square and back south to the farm.
    ASSERT_TRUE(gear(false, 2));
    ASSERT_TRUE(towAlong({6, 0, 400}, {6, 0, 430}));
    ASSERT_TRUE(towAlong({6, 0, 430}, {-10, 0, 445}));
    ASSERT_TRUE(towAlong({-10, 0, 445}, {-28, 0, 430}));
    ASSERT_TRUE(towAlong({-28, 0, 430}, {-14.5f, 0, 400}));
    ASSERT_TRUE(s.Follow(
        body2, {-14.5f, 0, 400}, {0, 0, -1}, false, [&] { return body2->position().z < -6.0f; }, 600));

    // South of the farm, round the north of the silo towers, down between the barn and the first silo and east
    // along the grates' lane onto the first silo's grate.
    ASSERT_TRUE(gear(true, 4)) << "the yard's corners are taken slowly";
    ASSERT_TRUE(towAlong({-14.5f, 0, -8}, {10, 0, -14}));
    ASSERT_TRUE(towAlong({10, 0, -14}, {40, 0, -14}));
    ASSERT_TRUE(s.Follow(
        body2, {44, 0, -10}, {0, 0, 1}, false, [&] { return body2->position().z > 17.0f; }, 60));
    ASSERT_TRUE(s.Follow(
        body2, {44, 0, 22}, {-1, 0, 0}, false, [&] { return body2->position().x < 18.0f; }, 90));
    ASSERT_TRUE(upright()) << "back from the town";
    ASSERT_TRUE(s.Follow(
        body2, {14.5f, 0, 22}, {0, 0, -1}, false, [&] { return body2->position().z < 15.0f; }, 60));
    SiloManager* farmSilo = Find("/Silos/Silo da Fazenda 1")->GetComponent<SiloManager>();
    const Vector3 grate = Find("/Silos/Silo da Fazenda 1/Moega")->transform()->position();
    ASSERT_TRUE(s.Follow(
        body2, {0, 0, grate.z}, {1, 0, 0}, false, [&] { return drop->position().x > grate.x - 0.7f; }, 60));
    ASSERT_TRUE(s.Stop(car2));
    ASSERT_TRUE(upright());
    std::printf("main road: drop point at (%.2f %.2f) over the farm silo's grate, frame %d\n", drop->position().x,
                drop->position().z, s.frames());

    // The rest of the load into the farm's silo.
    const float kept = load.seedStock;
    const float stored = farmSilo->Entry("Milho") ? farmSilo->Entry("Milho")->seedStock : 0.0f;
    s.Tap(KeyCode::V);
    ASSERT_TRUE(trailer->offsetDrop) << "the unloading starts over the grate";
    ASSERT_TRUE(s.Until([&] { return !trailer->offsetDrop; }, 5));
    ASSERT_NE(farmSilo->Entry("Milho"), nullptr);
    EXPECT_NEAR(farmSilo->Entry("Milho")->seedStock, stored + kept, 0.01f);
    EXPECT_EQ(load.seedStock, 0.0f);
    EXPECT_EQ(ws->Money().currency, balance + static_cast<float>(paid)) << "storing pays nothing";
    std::printf("main road: %.2f kg in %s, frame %d\n", farmSilo->Entry("Milho")->seedStock, farmSilo->_name.c_str(),
                s.frames());
    ASSERT_TRUE(s.StopAndGetOut(*small));

    // Saved from the phone.
    s.Click(Find("/PhoneUI/PhoneButton"));
    s.Click(Find("/PhoneUI/Phone/SaveApp"));
    ASSERT_TRUE(s.Until([&] { return FarmManager::instance->isSaving; }, 2));
    ASSERT_TRUE(s.Until([&] { return !FarmManager::instance->isSaving; }, 20));
    s.Click(Find("/PhoneUI/Phone/Close"));
    const float inSilo = farmSilo->Entry("Milho")->seedStock;
    const float money = ws->Money().currency;

    s.input().StopRecording();
    std::printf("main road: %d frames\n", s.frames());
    if (const char* outFile = std::getenv("LAVOURA_REPLAY_OUT"))
        std::filesystem::copy_file(recording, outFile, std::filesystem::copy_options::overwrite_existing);

    // The map again, from its save: the grain in the silo and the money in the wallet.
    ASSERT_TRUE(h.LoadScene("Duver Odov"));
    ASSERT_TRUE(s.Until([] { return FarmManager::instance && !FarmManager::instance->isSaving; }, 10));
    s.Wait(0.5f);
    farmSilo = Find("/Silos/Silo da Fazenda 1")->GetComponent<SiloManager>();
    ASSERT_NE(farmSilo->Entry("Milho"), nullptr);
    EXPECT_FLOAT_EQ(farmSilo->Entry("Milho")->seedStock, inSilo);
    EXPECT_FLOAT_EQ(WalletSettings::instance->Money().currency, money);
}
} // namespace
