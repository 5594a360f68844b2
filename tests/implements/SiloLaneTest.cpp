// The farm's two silos on the default map, as a player meets them with the two-wheel-drive tractor and the
// yard's grain trailer: nothing opens at the start, the lane over the grates is clear, the bay opens the silo's
// panel to the trailer and closes it again, and tipping over a grate stores the load.
#include <gtest/gtest.h>

#include <cstdio>
#include <utility>
#include <vector>

#include "../support/MapSession.h"
#include "app/GameTypes.h"
#include "core/FarmManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "engine/text/Random.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toast.h"
#include "implements/SiloManager.h"
#include "implements/TrailerImplementStats.h"
#include "implements/Trailler_Quorvane.h"
#include "vehicles/VehiclesChanger.h"

using namespace engine;

namespace
{
/// The yard's grain trailer: the one of its kind nearest the silos.
GameObject* YardTrailer()
{
    GameObject* best = nullptr;
    const Vector3 silos{24, 0, 10};
    for (const Ref<GameObject>& g : FarmManager::instance->trailerImplementStats)
        if (g && g->name() == "Carreta_Graos" &&
            (!best || Vector3::Distance(g->transform()->position(), silos) <
                          Vector3::Distance(best->transform()->position(), silos)))
            best = g.get();
    return best;
}

float Corn(const SiloManager& silo)
{
    const SeedType* e = silo.Entry("Milho");
    return e ? e->seedStock : 0.0f;
}

/// Where each loose body in the yard stands, but the two that drive the lane.
std::vector<std::pair<Rigidbody*, Vector3>> YardBodies(const GameObject* tractor, const GameObject* trailer)
{
    std::vector<std::pair<Rigidbody*, Vector3>> found;
    for (Rigidbody* b : FindObjectsOfType<Rigidbody>())
    {
        const Vector3 p = b->transform()->position();
        if (b->gameObject() != tractor && b->gameObject() != trailer && p.x > -2 && p.x < 45 && p.z > -6 && p.z < 30)
            found.emplace_back(b, p);
    }
    return found;
}

bool Over(const Vector3& p, const GameObject& grate)
{
    const Vector3 c = grate.transform()->position();
    return std::fabs(p.x - c.x) < 1.7f && std::fabs(p.z - c.z) < 2.5f;
}

// Through the keyboard and the mouse only: the farmer takes the two-wheel-drive tractor, backs it onto the
// yard's grain trailer (1200 kg of corn in it) and couples it, tows it round the north of the silo towers,
// down between the barn and the first silo and east along the grates. The first silo's bay opens and closes
// as the trailer's bed goes by; coming into the second's, it opens that silo's panel, whose corn button pours
// the silo's 800 kg into the trailer; stopped with the drop point over the grate, the work control tips the whole load
// into the silo, and the panel pours it back; driving on east out of the bay closes the panel again.
TEST(SiloLaneTest, TheYardTrailerIsLoadedInTheBayAndTipsOverTheGrate)
{
    RegisterGameTypes();
    engine::testing::Harness h;
    MapSession s(h);
    Random::SeedAll(29);
    ASSERT_TRUE(h.LoadScene("Duver Odov"));
    ASSERT_TRUE(s.Until([] { return VehiclesChanger::Instance && !VehiclesChanger::Instance->vehicles.empty(); }, 2));
    ASSERT_TRUE(s.Until([] { return FarmManager::instance && YardTrailer(); }, 2));
    GameObject* trailerObject = YardTrailer();
    auto* trailer = trailerObject->GetComponent<Trailler_Quorvane>();
    Transform* tb = trailer->transform();
    Rigidbody* parkedBody = trailerObject->GetComponent<Rigidbody>();
    ASSERT_NE(parkedBody, nullptr);
    ASSERT_TRUE(s.Until([&] { return parkedBody->IsSleeping(); }, 10)) << "parked, the trailer comes to rest";
    // The lane passes the first silo's bay on the way to the second's grate.
    auto* passed = MapSession::Find("/Silos/Silo da Fazenda 1")->GetComponent<SiloManager>();
    auto* silo = MapSession::Find("/Silos/Silo da Fazenda 2")->GetComponent<SiloManager>();
    GameObject* grate = MapSession::Find("/Silos/Silo da Fazenda 2/Moega");
    GameObject* panel = silo->canvasGroup.get();
    GameObject* passedPanel = passed->canvasGroup.get();
    ASSERT_TRUE(silo && passed && grate && panel && passedPanel);
    for (SiloManager* each : {passed, silo})
        EXPECT_EQ(each->trailerToStockDown.get(), nullptr) << each->_name << ": the parked trailer is in no bay";
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(passedPanel->activeSelf());

    VehicleStats* small = MapSession::Vehicle("Trator_4x2");
    ASSERT_NE(small, nullptr);
    const auto parked = YardBodies(small->gameObject(), trailerObject);
    ASSERT_GE(parked.size(), 3u) << "the plough, the other tractors and the sacks";

    SeedType& load = *trailer->Stats()->seedType;
    load.seedName = "Milho";
    load.seedStock = 1200.0f;
    silo->EntryFor("Milho").seedStock = 800.0f;

    // Into the tractor, east along the yard, out onto the trailer's line well past its eye and straight back.
    ASSERT_TRUE(s.WalkTo({1.0f, 0.0f, -0.5f}));
    ASSERT_TRUE(s.GetIn(*small));
    s.Wait(1.2f);
    SimpleVehicleController* car = small->vehicle.get();
    Transform* body = small->transform();
    const Vector3 eye = tb->position();
    ASSERT_TRUE(s.Follow(
        body, {8, 0, 2}, {1, 0, 0}, false, [&] { return body->position().x > eye.x; }, 60));
    ASSERT_TRUE(s.BackOntoAndCouple(*small, *trailer)) << "the tractor backs up to the trailer's eye, coupled";
    ASSERT_TRUE(s.GetIn(*small));
    s.Wait(1.2f);
    for (int i = 0; i < 8 && car->isReverse; ++i)
        s.Tap(KeyCode::Alpha5);
    ASSERT_FALSE(car->isReverse);
    std::printf("silo lane: coupled at frame %d\n", s.frames());

    // Round the north of the towers and down between the barn and the first silo onto the grates' lane.
    const float laneZ = 9.0f;
    ASSERT_TRUE(s.Follow(
        body, eye, {1, 0, 0}, false, [&] { return body->position().x > 40.0f; }, 60));
    ASSERT_TRUE(s.Follow(
        body, {44, 0, 0}, {0, 0, 1}, false, [&] { return body->position().z > 17.0f; }, 60));
    ASSERT_TRUE(s.Follow(
        body, {44, 0, 22}, {-1, 0, 0}, false, [&] { return body->position().x < 18.0f; }, 90));
    ASSERT_TRUE(s.Follow(
        body, {14.5f, 0, 22}, {0, 0, -1}, false, [&] { return body->position().z < 15.0f; }, 60));
    std::printf("silo lane: down to the grates at frame %d\n", s.frames());
    Transform* drop = trailer->RayDropPoint.get();
    ASSERT_NE(drop, nullptr);
    bool passedOpened = false;
    ASSERT_TRUE(s.Follow(
        body, {0, 0, laneZ}, {1, 0, 0}, false,
        [&]
        {
            passedOpened = passedOpened || passed->trailerToStockDown.get() == trailer;
            return drop->position().x > grate->transform()->position().x - 0.7f;
        },
        60));
    ASSERT_TRUE(s.Stop(car));
    const Vector3 at = drop->position();
    std::printf("silo lane: drop point at (%.2f, %.2f), frame %d\n", at.x, at.z, s.frames());
    ASSERT_TRUE(Over(at, *grate)) << at.x << " " << at.z;

    EXPECT_TRUE(passedOpened) << "the first silo's bay saw it pass";
    EXPECT_EQ(passed->trailerToStockDown.get(), nullptr);
    EXPECT_FALSE(passedPanel->activeSelf()) << "and closed behind it";

    // In the bay: the panel with the silo's corn, which its button pours into the trailer.
    ASSERT_EQ(silo->trailerToStockDown.get(), trailer);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(passedPanel->activeSelf());
    GameObject* cornButton = silo->buttonsGrainSelect[0]->gameObject();
    ASSERT_TRUE(cornButton->activeSelf());
    EXPECT_EQ(cornButton->GetComponentInChildren<Text>(true)->text, "Milho:\r\n800");
    s.Click(cornButton);
    ASSERT_TRUE(silo->deploy);
    ASSERT_TRUE(s.Until([&] { return !silo->deploy; }, 10)) << "the silo's corn runs out";
    EXPECT_FLOAT_EQ(Corn(*silo), 0.0f);
    EXPECT_NEAR(load.seedStock, 2000.0f, 0.05f) << "every kilogram the silo gave is in the trailer";
    const float loaded = load.seedStock;

    // The work control tips the whole load through the grate into the silo.
    s.Tap(KeyCode::V);
    ASSERT_TRUE(trailer->offsetDrop) << "unloading";
    ASSERT_TRUE(s.Until([&] { return !trailer->offsetDrop; }, 10));
    EXPECT_FLOAT_EQ(load.seedStock, 0.0f);
    EXPECT_NEAR(Corn(*silo), loaded, 0.01f) << "the silo holds what the trailer lost";
    EXPECT_EQ(passed->Entry("Milho"), nullptr) << "the other silo took nothing";

    // Emptied over the grate, the trailer is still in the bay: the panel shows the corn it tipped and pours
    // it back.
    EXPECT_EQ(silo->trailerToStockDown.get(), trailer);
    ASSERT_TRUE(cornButton->activeSelf());
    EXPECT_EQ(cornButton->GetComponentInChildren<Text>(true)->text, "Milho:\r\n2000");
    s.Click(cornButton);
    ASSERT_TRUE(silo->deploy);
    ASSERT_TRUE(s.Until([&] { return !silo->deploy; }, 20)) << "the silo's corn runs out again";
    EXPECT_NEAR(load.seedStock, loaded, 0.05f);
    EXPECT_FLOAT_EQ(Corn(*silo), 0.0f);

    // On east out of the bay: the panel closes once the trailer has gone.
    ASSERT_TRUE(s.Follow(
        body, {0, 0, laneZ}, {1, 0, 0}, false, [&] { return drop->position().x > 36.0f; }, 60));
    ASSERT_TRUE(s.Stop(car));
    for (SiloManager* each : {passed, silo})
        EXPECT_EQ(each->trailerToStockDown.get(), nullptr) << each->_name;
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(passedPanel->activeSelf());
    for (const auto& [b, p] : parked)
    {
        Vector3 moved = b->transform()->position() - p;
        moved.y = 0.0f; // parked machines settle onto their supports
        EXPECT_LT(moved.magnitude(), 0.2f) << b->gameObject()->name() << " was in the way";
    }
    std::printf("silo lane: out of the yard at (%.1f, %.1f), frame %d\n", body->position().x, body->position().z,
                s.frames());
}
} // namespace
