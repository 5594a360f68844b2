// The plough and the two sprayers on the flat test field: the work control, the plough's drag, brush and
// ground, the spray cadence and radius, and the sprayer's folding sequence.
#include <gtest/gtest.h>

#include "PlanterFixture.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/runtime/Time.h"
#include "implements/FixedImplementsQuorvane.h"
#include "implements/HitchModule.h"
#include "implements/PlowSystem.h"
#include "implements/Sprayers.h"
#include "player/PlayerController.h"
#include "world/StateAnimator.h"

using engine::GameObject;
using engine::Vector3;

namespace
{
class FieldMachinesTest : public PlanterFixture
{
  protected:
    FieldMachinesTest()
    {
        plough = Spawn("Arado_Arrasto", {-20.0f, 0.55f, -60.0f})->GetComponent<PlowSystem>();
        plough->GetComponent<engine::Rigidbody>()->isKinematic = true;
        sprayer = Spawn("Pulverizador_Barras", {20.0f, 0.55f, -60.0f})->GetComponent<TractorSprayer>();
        sprayer->GetComponent<engine::Rigidbody>()->isKinematic = true;
        h.Step();
        driver = tractor->vehicle.get();
        tractorBody = driver->rb ? driver->rb.get() : driver->GetComponent<engine::Rigidbody>();
    }

    void CouplePlough(bool on) { plough->trailler_Quorvane->controller = on ? driver : nullptr; }
    void CoupleSprayer(bool on) { sprayer->implementsQuorvane->controller = on ? driver : nullptr; }
    void Drive(bool on) { driver->isActive = on; }
    std::string GroundUnder(Vector3 p) const { return map->GetSoilNameByUV(UV(p)); }
    /// Moves an object metres along +z, a tenth of a metre a frame.
    void Move(engine::Transform* t, float metres)
    {
        const int frames = static_cast<int>(metres / 0.1f + 0.5f);
        for (int i = 0; i < frames; ++i)
        {
            t->SetPosition(t->position() + Vector3{0, 0, 0.1f});
            h.Step();
        }
    }
    /// Plants with weeds at the given points (on the ground), indexed for the machines' queries.
    void WeedyPlants(std::initializer_list<Vector3> at)
    {
        std::vector<CultureData> records;
        for (Vector3 p : at)
        {
            CultureData r;
            r.name = "Soja";
            r.pos = p;
            r.curStage = 3;
            r.haveWeed = true;
            records.push_back(r);
        }
        crops->SetRecords(records);
        crops->BuildIndex();
    }
    bool Weedy(Vector3 p) const
    {
        const CultureData* r = crops->Find(p);
        return r && r->haveWeed;
    }
    void StepFor(float seconds) { h.StepSeconds(seconds); }
    /// Steps until the toast is on screen (toasts queue behind each other).
    int ShownSoon(const std::string& text)
    {
        return h.StepUntil([&] { return engine::Toast::current() == text; }, 30.0);
    }

    PlowSystem* plough = nullptr;
    TractorSprayer* sprayer = nullptr;
    SimpleVehicleController* driver = nullptr;
    engine::Rigidbody* tractorBody = nullptr;
};

// The work control reaches a plough or a sprayer only while it is coupled and its tractor is the one driven.
TEST_F(FieldMachinesTest, TheWorkControlTogglesAMachineOnlyWhileCoupledAndItsTractorDriven)
{
    struct Row
    {
        const char* machine;
        bool coupled, driven, toggles;
    };
    const Row rows[] = {
        {"plough", true, true, true},    {"plough", true, false, false},   {"plough", false, true, false},
        {"plough", false, false, false}, {"sprayer", true, true, true},    {"sprayer", true, false, false},
        {"sprayer", false, true, false}, {"sprayer", false, false, false},
    };
    for (const Row& r : rows)
    {
        const bool isPlough = std::string(r.machine) == "plough";
        CouplePlough(isPlough && r.coupled);
        CoupleSprayer(!isPlough && r.coupled);
        Drive(r.driven);
        h.Step();
        PressWork();
        const bool toggled = isPlough ? plough->allowPlow : (sprayer->isOpening || sprayer->opened);
        EXPECT_EQ(toggled, r.toggles) << r.machine << " coupled " << r.coupled << " driven " << r.driven;
        // Back to rest for the next row.
        plough->SetPainting(false);
        sprayer->isOpening = sprayer->opened = sprayer->working = sprayer->isClosing = false;
    }
}

TEST_F(FieldMachinesTest, PloughDragFallsWithTheTractorsPowerAndCapsAtFive)
{
    struct Row
    {
        float hp, drag;
    };
    CouplePlough(true);
    Drive(true);
    h.Step();
    PressWork();
    ASSERT_TRUE(plough->allowPlow);
    for (Row r : {Row{90, 2.0f}, Row{360, 0.5f}, Row{30, 5.0f}, Row{0, 5.0f}})
    {
        EXPECT_FLOAT_EQ(PlowSystem::DragFor(180, r.hp), r.drag) << r.hp;
        driver->vehicleMaxPowerHP = r.hp;
        h.Step();
        EXPECT_FLOAT_EQ(tractorBody->drag, r.drag) << r.hp << " hp on the tractor's body";
    }
    // Raised again, the tractor runs free on the next driven frame.
    PressWork();
    EXPECT_FALSE(plough->allowPlow);
    EXPECT_FLOAT_EQ(tractorBody->drag, 0.0f);
}

TEST_F(FieldMachinesTest, PloughBrushScalesWithTheGroundMapHalvesToEven)
{
    struct Row
    {
        int side, width, height;
    };
    plough->sizeX = 5;
    plough->sizeY = 3;
    CouplePlough(true);
    Drive(true);
    IndexMapPainter* brush = plough->paintTerrain.get();
    for (Row r : {Row{512, 2, 2}, Row{1024, 5, 3}, Row{2048, 10, 6}})
    {
        map->textureSize = r.side;
        plough->SetPainting(true); // the press below lowers it again after raising it
        PressWork();
        PressWork();
        EXPECT_EQ(brush->brushWidth, r.width) << r.side;
        EXPECT_EQ(brush->brushHeight, r.height) << r.side;
        EXPECT_TRUE(plough->allowPlow);
    }
    map->textureSize = 512;
}

TEST_F(FieldMachinesTest, APulledPloughPaintsPloughedGroundTakesThePlantsAndThrowsSoilOnlyWhileLowered)
{
    // Stubble and young plants in the plough's path, and one well outside it.
    const Vector3 stubble{-20.0f, 0.0f, -60.0f}, young{-20.5f, 0.0f, -57.0f}, aside{-10.0f, 0.0f, -58.0f};
    std::vector<CultureData> records;
    for (auto [p, stage] : {std::pair{stubble, 16}, std::pair{young, 3}, std::pair{aside, 3}})
    {
        CultureData r;
        r.name = "Milho";
        r.pos = p;
        r.curStage = stage;
        records.push_back(r);
    }
    crops->SetRecords(records);
    crops->BuildIndex();
    CouplePlough(true);
    Drive(true);
    h.Step();
    PressWork();
    ASSERT_TRUE(plough->allowPlow);
    EXPECT_TRUE(plough->paintTerrain->gameObject()->activeSelf());
    Move(plough->transform(), 12.0f);
    EXPECT_EQ(GroundUnder({-20.0f, 0.0f, -62.0f}), "PlowDirt");
    EXPECT_EQ(GroundUnder({-10.0f, 0.0f, -62.0f}), "FieldDirt");
    EXPECT_EQ(crops->Find(stubble), nullptr) << "stubble is ploughed in";
    EXPECT_EQ(crops->Find(young), nullptr);
    EXPECT_NE(crops->Find(aside), nullptr);

    // Raised, it paints nothing more.
    PressWork();
    EXPECT_FALSE(plough->paintTerrain->gameObject()->activeSelf());
    const Vector3 ahead = plough->transform()->position() + Vector3{0, 0, 6.0f};
    Move(plough->transform(), 8.0f);
    EXPECT_EQ(GroundUnder(ahead), "FieldDirt");
}

TEST_F(FieldMachinesTest, LeavingTheTractorKeepsThePloughDownButUncouplingRaisesItAndFreesTheTractor)
{
    CouplePlough(true);
    Drive(true);
    driver->vehicleMaxPowerHP = 90.0f;
    h.Step();
    PressWork();
    ASSERT_FLOAT_EQ(tractorBody->drag, 2.0f);

    // The farmer gets out: the drag and the painter stay as they were, the soil stops.
    Drive(false);
    h.Step(3);
    EXPECT_TRUE(plough->allowPlow);
    EXPECT_FLOAT_EQ(tractorBody->drag, 2.0f);
    EXPECT_FALSE(plough->plowParticle->isEmitting());

    // Uncoupled while lowered: the module's disconnect raises it and the tractor is no longer held back.
    HitchModule* module = tractor->GetComponentInChildren<HitchModule>();
    ASSERT_NE(module, nullptr);
    CouplePlough(false);
    plough->OnHitchDisconnected(*module);
    h.Step(3);
    EXPECT_FALSE(plough->allowPlow);
    EXPECT_FALSE(plough->paintTerrain->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(tractorBody->drag, 0.0f);
}

// Folded → opening → spraying → closing → folded, each step by one press, with its toast.
TEST_F(FieldMachinesTest, TheTractorSprayerUnfoldsStartsSprayingByItselfAndFoldsOnTheNextPress)
{
    CoupleSprayer(true);
    Drive(true);
    h.Step();
    StateAnimator* booms = sprayer->animator.get();
    ASSERT_NE(booms, nullptr);
    PressWork();
    EXPECT_TRUE(sprayer->isOpening);
    EXPECT_FALSE(sprayer->working) << "not before the booms are out";
    PressWork(); // a second press while opening changes nothing
    EXPECT_TRUE(sprayer->isOpening);
    EXPECT_GE(ShownSoon("Abrindo implemento!"), 0);
    ASSERT_GE(h.StepUntil([&] { return sprayer->opened; }, 30.0), 0);
    EXPECT_TRUE(booms->Finished("Open"));
    EXPECT_TRUE(sprayer->working);
    EXPECT_FALSE(sprayer->isOpening);
    EXPECT_TRUE(sprayer->effectWork[0]->emitting);
    EXPECT_FLOAT_EQ(sprayer->effectWork[0]->time, 60.0f);

    PressWork();
    EXPECT_FALSE(sprayer->working);
    EXPECT_TRUE(sprayer->isClosing);
    EXPECT_FALSE(sprayer->effectWork[0]->emitting);
    EXPECT_GE(ShownSoon("Fechando implemento!"), 0);
    ASSERT_GE(h.StepUntil([&] { return !sprayer->isClosing; }, 30.0), 0);
    EXPECT_FALSE(sprayer->opened);

    // Opened but switched off by hand: a press folds it.
    PressWork();
    ASSERT_GE(h.StepUntil([&] { return sprayer->opened; }, 30.0), 0);
    sprayer->ToggleImplementWork(false);
    PressWork();
    EXPECT_TRUE(sprayer->isClosing);
    EXPECT_FALSE(sprayer->working);
}

TEST_F(FieldMachinesTest, BothSprayersClearWeedsWithinTheirRadiusOnceASecondAfterHalfAMetre)
{
    struct Row
    {
        const char* sprayer;
        float radius;
    };
    // The hand sprayer, carried by a farmer (its body gone, as in the farmer's hand).
    GameObject* farmer = GameObject::Create("Farmer");
    auto* walker = farmer->AddComponent<PlayerController>();
    auto* hand = Spawn("Pulverizador_Costal", {-40.0f, 0.5f, -60.0f})->GetComponent<ManualSpray>();
    hand->GetComponent<engine::Rigidbody>()->isKinematic = true;
    h.Step();
    for (Row r : {Row{"tractor", 6.0f}, Row{"hand", 1.0f}})
    {
        const bool tractorSprayer = std::string(r.sprayer) == "tractor";
        engine::Transform* body = tractorSprayer ? sprayer->transform() : hand->transform();
        engine::Transform* nozzle = tractorSprayer ? sprayer->rayPos.get() : hand->rayPos.get();
        if (tractorSprayer)
        {
            CoupleSprayer(true);
            Drive(true);
            h.Step();
            PressWork();
            ASSERT_GE(h.StepUntil([&] { return sprayer->working; }, 30.0), 0);
        }
        else
            hand->controller = walker;
        // Standing still sprays nothing, however long.
        const Vector3 n = nozzle->position();
        const Vector3 ground{n.x, 0.0f, n.z};
        WeedyPlants({ground, ground + Vector3{r.radius - 0.1f, 0, 0}, ground + Vector3{r.radius + 0.4f, 0, 0}});
        (tractorSprayer ? sprayer->lastPos : hand->lastPos) = ground;
        StepFor(2.5f);
        EXPECT_TRUE(Weedy(ground)) << r.sprayer << " sprayed standing still";

        // 0.6 m on, a spray at the next whole second clears the weeds within the radius only.
        body->SetPosition(body->position() + Vector3{0, 0, 0.6f});
        const Vector3 sprayed = ground + Vector3{0, 0, 0.6f};
        WeedyPlants({sprayed, sprayed + Vector3{r.radius - 0.1f, 0, 0}, sprayed + Vector3{r.radius + 0.4f, 0, 0}});
        StepFor(1.05f);
        EXPECT_FALSE(Weedy(sprayed)) << r.sprayer;
        EXPECT_FALSE(Weedy(sprayed + Vector3{r.radius - 0.1f, 0, 0})) << r.sprayer;
        EXPECT_TRUE(Weedy(sprayed + Vector3{r.radius + 0.4f, 0, 0})) << r.sprayer << " beyond its radius";

        // Moving on at once: the next spray waits a second from the last try.
        body->SetPosition(body->position() + Vector3{0, 0, 0.6f});
        const Vector3 next = sprayed + Vector3{0, 0, 0.6f};
        WeedyPlants({next});
        h.Step();
        EXPECT_TRUE(Weedy(next)) << r.sprayer << " sprayed twice within a second";
        StepFor(1.05f);
        EXPECT_FALSE(Weedy(next)) << r.sprayer;
    }
    // Put down, the hand sprayer does nothing and its pumping stops.
    hand->controller = nullptr;
    hand->transform()->SetPosition(hand->transform()->position() + Vector3{0, 0, 2.0f});
    const Vector3 below{hand->rayPos->position().x, 0.0f, hand->rayPos->position().z};
    WeedyPlants({below});
    StepFor(2.0f);
    EXPECT_TRUE(Weedy(below));
    EXPECT_FLOAT_EQ(hand->animator->GetFloat("Speed"), 0.0f);
}

TEST_F(FieldMachinesTest, ASprayerOnAParkedTractorIgnoresTheWorkControlAndSpraysNothing)
{
    CoupleSprayer(true);
    Drive(false);
    h.Step();
    PressWork();
    EXPECT_FALSE(sprayer->isOpening);
    sprayer->opened = true;
    sprayer->ToggleImplementWork(true);
    const Vector3 n = sprayer->rayPos->position();
    const Vector3 ground{n.x, 0.0f, n.z + 1.0f};
    WeedyPlants({ground});
    Move(sprayer->transform(), 1.0f);
    StepFor(1.5f);
    EXPECT_TRUE(Weedy(ground));
}
} // namespace
