/*
 * Pulls the planter over the flat field and checks where it sows, what it paints, how much seed it
 * spends and when it shows its marker. A test couples a tractor, switches painting on, sets the
 * load and then moves the planter in 0.1 m frames; the planter does its work during those frames,
 * and the result is read back from the crop store, the load and the ground map. Coupling, painting
 * and seed must be in place before the pull, or nothing is sown. GoogleTest builds the fixture
 * anew for each test, but cases looped inside one test share the same field and plants, so their
 * order and starting places matter.
 */
#include "implements/PlanterQuorvane.h"

#include "PlanterFixture.h"
#include "engine/text/Random.h"

using engine::GameObject;
using engine::Vector3;

namespace
{
class PlanterQuorvaneTest : public PlanterFixture
{
  protected:
    // The base constructor has already spawned the planter, so its load can be filled here. At
    // 0.0125 kg a step, 20 kg lasts 1600 steps, far longer than these pulls; tests about shortage
    // set their own stock.
    PlanterQuorvaneTest()
    {
        Load().seedName = "Milho";
        Load().seedStock = 20.0f;
    }
    std::string GroundUnder(Vector3 p) const { return map->GetSoilNameByUV(UV(p)); }
};

TEST_F(PlanterQuorvaneTest, ItSowsAndPaintsOnlyWhileCoupledAndSwitchedOn)
{
    struct Case
    {
        bool coupled, on;
        bool sows;
    };
    // The sowing case must stay last: every case covers the same strip, and once it is painted the
    // FieldDirt check of an idle case would fail.
    for (Case c :
         {Case{false, false, false}, Case{false, true, false}, Case{true, false, false}, Case{true, true, true}})
    {
        planter->transform()->SetPosition({0.0f, 0.55f, -60.0f});
        h.Step();
        Couple(c.coupled);
        planter->SetPainting(c.on);
        const std::size_t before = crops->cultureCount();
        const float seed = Load().seedStock;
        Pull(10.0f);
        // The pull ends at z = -50, so this point at z = -55 lies in the middle of the stretch
        // just covered.
        const Vector3 behind = planter->transform()->position() + Vector3{0, 0, -5.0f};
        if (c.sows)
        {
            // Five rows 0.6 m apart land on four whole-metre columns: about ten steps of four plants.
            EXPECT_NEAR(static_cast<float>(crops->cultureCount() - before), 4.0f * 9.5f, 4.0f * 1.6f);
            EXPECT_NEAR(seed - Load().seedStock, 0.0125f * 9.5f, 0.0125f * 1.6f);
            EXPECT_EQ(GroundUnder(behind), "PlanterDirt");
            // On the whole-metre grid, under the row at x = 0.6.
            const std::optional<Vector3> at = crops->FindClosestPoint({1.0f, 0.0f, behind.z}, 1.2f);
            ASSERT_TRUE(at.has_value());
            // This grid takes a row up to the next whole metre: rows at -1.2, -0.6, 0, 0.6 and 1.2
            // land on -1, 0, 0, 1 and 2, which is why five rows give four columns.
            EXPECT_EQ(at->x, 1.0f);
            EXPECT_EQ(at->z, std::round(at->z));
            const CultureData* plant = crops->Find(*at);
            ASSERT_NE(plant, nullptr);
            EXPECT_EQ(plant->name, "Milho");
            EXPECT_EQ(plant->curStage, -1) << "freshly sown";
        }
        else
        {
            EXPECT_EQ(crops->cultureCount(), before) << c.coupled << c.on;
            EXPECT_FLOAT_EQ(Load().seedStock, seed) << c.coupled << c.on;
            EXPECT_EQ(GroundUnder(behind), "FieldDirt") << c.coupled << c.on;
        }
    }
}

TEST_F(PlanterQuorvaneTest, EachSowingGridPlacesThePlantsOnItsOwnPoints)
{
    struct Case
    {
        int grid;
        Vector3 ground;
        bool sows;
        Vector3 plant;
    };
    // Grid 0 moves up to a whole metre, so 0.2 gives 1 and -1.5 gives -1. Grid 1 takes the nearest
    // half metre, with ties going to the even multiple: 1.25 is 2.5 halves and gives 2 halves,
    // 1.75 is 3.5 and gives 4. Grid 2 keeps the point as it is, and the height passes through
    // unchanged in each sowing case.
    for (Case c : {Case{0, {0.2f, 0.3f, -1.5f}, true, {1.0f, 0.3f, -1.0f}},
                   Case{1, {1.25f, 0.3f, 1.75f}, true, {1.0f, 0.3f, 2.0f}},
                   Case{1, {0.74f, 0.0f, -0.26f}, true, {0.5f, 0.0f, -0.5f}},
                   Case{2, {1.234f, 0.5f, 7.77f}, true, {1.234f, 0.5f, 7.77f}}, Case{3, {1.0f, 0.0f, 1.0f}, false, {}}})
    {
        Vector3 got;
        EXPECT_EQ(PlanterQuorvane::PlantPoint(c.grid, c.ground, got), c.sows) << c.grid;
        if (c.sows)
        {
            EXPECT_FLOAT_EQ(got.x, c.plant.x) << c.grid;
            EXPECT_FLOAT_EQ(got.y, c.plant.y) << c.grid;
            EXPECT_FLOAT_EQ(got.z, c.plant.z) << c.grid;
        }
    }

    // On the field: a grid the farm does not know sows nothing; the exact grid keeps every row.
    Couple(true);
    planter->SetPainting(true);
    farm->gameData.planterType = static_cast<PlanterType>(3);
    Pull(5.0f);
    EXPECT_EQ(crops->cultureCount(), 0u);
    farm->gameData.planterType = PlanterType::RowCrop;
    // The exact grid never merges two rows, so the count grows by five a step; 20 plants stand for
    // at least four steps in 5.2 m.
    Pull(5.2f);
    EXPECT_EQ(crops->cultureCount() % 5, 0u);
    EXPECT_GE(crops->cultureCount(), 20u);
}

TEST_F(PlanterQuorvaneTest, OneKilogramLastsEightySowingStepsAndTheMarkerShowsBelowOneKilogram)
{
    Couple(true);
    Load().seedStock = 1.0f;
    planter->TogglePainting();
    GameObject* icon = planter->seedStockIcon.get();
    EXPECT_FALSE(icon->activeSelf()) << "a full kilogram shows no marker";
    int steps = 0;
    float last = Load().seedStock;
    // Steps come about a metre apart, and the asphalt at z 40 to 50 spends no seed, so emptying
    // the planter takes some 90 m or 900 frames. The limit of 2000 only ends the loop if the stock
    // never runs out.
    for (int frame = 0; frame < 2000 && Load().seedStock > 0.0f; ++frame)
    {
        Pull(0.1f);
        // One frame moves 0.1 m, too short for two steps, so each change in stock counts as one
        // step.
        if (Load().seedStock != last)
            ++steps;
        last = Load().seedStock;
    }
    // 0.0125 kg is not exact in binary: the last step may take the rounding residue.
    EXPECT_NEAR(steps, 80, 1);
    EXPECT_EQ(Load().seedStock, 0.0f) << "never below empty";
    EXPECT_TRUE(icon->activeSelf());
    EXPECT_NEAR(static_cast<float>(crops->cultureCount()), 4.0f * static_cast<float>(steps), 4.0f);
    const std::size_t sown = crops->cultureCount();
    Pull(5.0f);
    EXPECT_EQ(crops->cultureCount(), sown) << "an empty planter sows nothing";
}

TEST_F(PlanterQuorvaneTest, AcrossTheRoadItNeitherPaintsNorSowsAndShowsTheMarkerOnlyWhenShortOfSeed)
{
    Couple(true);
    planter->SetPainting(true);
    // The two stocks lie on either side of the 1 kg limit for the marker.
    for (float stock : {20.0f, 0.5f})
    {
        Load().seedStock = stock;
        // The rows trail the planter by 2.15 m: they start at z = 40.35 and end at 44.35, inside
        // the band from 40 to 50.
        planter->transform()->SetPosition({-20.0f, 0.55f, kRoadZ + 2.5f});
        h.Step();
        const std::size_t before = crops->cultureCount();
        Pull(4.0f); // the rows stay on the asphalt band
        EXPECT_EQ(crops->cultureCount(), before) << stock;
        EXPECT_FLOAT_EQ(Load().seedStock, stock) << stock;
        EXPECT_EQ(GroundUnder(planter->transform()->position() + Vector3{0, 0, -2.15f}), "Asphalt") << stock;
        EXPECT_EQ(planter->seedStockIcon->activeSelf(), stock < 1.0f) << stock;
    }
}

TEST_F(PlanterQuorvaneTest, InRainEachRowSowsOnAnEvenDrawAndTheSeedIsSpentAllTheSame)
{
    Couple(true);
    planter->SetPainting(true);
    farm->gameData.planterType = PlanterType::RowCrop; // every row its own plant
    clock->rainIntensity = 0.5f;
    // A fixed seed makes the rain draws repeat from run to run.
    engine::Random::InitState(11);
    const float seed = Load().seedStock;
    // Starting from z = 0, the rows end at 38.35, just short of the asphalt, where sowing would
    // stop and upset the count.
    Pull(40.5f);
    // Steps are worked out from the seed spent, since a row that fails in the rain leaves no plant
    // to count. Dividing the plants by five rows a step then gives the share that was sown,
    // expected near one half.
    const float steps = (seed - Load().seedStock) / planter->seedLiquidez;
    EXPECT_NEAR(steps, 40.0f, 1.01f);
    const float share = static_cast<float>(crops->cultureCount()) / (steps * 5.0f);
    EXPECT_GT(share, 0.3f);
    EXPECT_LT(share, 0.7f);
    EXPECT_TRUE(planter->noPlantRain >= 0 && planter->noPlantRain <= 9);
    clock->rainIntensity = 0.0f;
    Pull(2.0f);
    EXPECT_EQ(planter->noPlantRain, 2);
}

TEST_F(PlanterQuorvaneTest, SwitchingOnScalesTheBrushToTheMapAndShowsTheLoad)
{
    IndexMapPainter* painter = planter->painterTerrain.get();
    EXPECT_FALSE(painter->gameObject()->activeSelf());
    struct Case
    {
        int side, width, height;
    };
    // The brush is 3 by 2 texels for each 1024 of map side, so the strip keeps about the same
    // width on the ground as texels shrink. A side of 512 gives 1.5 by 1, and the width becomes 2.
    for (Case c : {Case{512, 2, 1}, Case{1024, 3, 2}, Case{2048, 6, 4}, Case{4096, 12, 8}})
    {
        map->textureSize = c.side;
        // Clearing the flag makes the next toggle a switch-on in every round.
        planter->allowPainting = false;
        planter->TogglePainting();
        EXPECT_EQ(painter->brushWidth, c.width) << c.side;
        EXPECT_EQ(painter->brushHeight, c.height) << c.side;
        EXPECT_TRUE(painter->gameObject()->activeSelf());
    }
    // The switch-ons above leave messages waiting; they must run out first, or the text check
    // below would read an older one.
    h.StepUntil([] { return engine::Toast::current().empty() && engine::Toast::pendingCount() == 0; });
    Load().seedStock = 12.5f;
    planter->allowPainting = false;
    int on = 0, off = 0;
    // Added after the brush cases, so the counters see just the one switch-on and one switch-off
    // that follow.
    planter->OnImplementOn.AddListener([&](const engine::Variant&) { ++on; });
    planter->OnImplementOff.AddListener([&](const engine::Variant&) { ++off; });
    planter->TogglePainting();
    // The stock is written with a decimal comma.
    EXPECT_EQ(engine::Toast::current(), "Plantadeira Ligada\nEstoque:Milho=12,5");
    planter->TogglePainting();
    EXPECT_FALSE(planter->allowPainting);
    EXPECT_FALSE(painter->gameObject()->activeSelf());
    EXPECT_EQ(on, 1);
    EXPECT_EQ(off, 1);
}

TEST_F(PlanterQuorvaneTest, TheFarEdgeOfTheGroundMapReadsItsLastTexel)
{
    planter->TargetColors = {GroundTypes::TextureIDs[2].ToColor()};
    // On a 512 map a coordinate of 1 scales to index 512, one past the last texel, so the read has
    // to stay on the edge. The points avoid the asphalt rows, so each should find field dirt.
    for (engine::Vector2 uv : {engine::Vector2{1.0f, 1.0f}, engine::Vector2{0.0f, 0.0f}, engine::Vector2{1.0f, 0.0f},
                               engine::Vector2{0.999f, 0.5f}})
        EXPECT_TRUE(planter->GetPixelColor(uv)) << uv.x << " " << uv.y;
    planter->TargetColors = {GroundTypes::TextureIDs[4].ToColor()};
    EXPECT_FALSE(planter->GetPixelColor({0.5f, 0.5f}));
    EXPECT_NEAR(planter->colorDifference, 1.0f, 1e-5f); // blue against cyan: only green differs
}

// The work control is one flag for the whole map: a press switches every coupled planter, whether its
// tractor is driven, parked, or the planter stands alone.
TEST_F(PlanterQuorvaneTest, TheWorkControlSwitchesEveryCoupledPlanterOnTheMap)
{
    PlanterQuorvane* second = Spawn("Plantadeira_Simples", {30.0f, 0.55f, 0.0f})->GetComponent<PlanterQuorvane>();
    PlanterQuorvane* third = Spawn("Plantadeira_Simples", {-30.0f, 0.55f, 0.0f})->GetComponent<PlanterQuorvane>();
    VehicleStats* driven = Spawn("Trator_4x2", {-60.0f, 0.5f, -60.0f})->GetComponent<VehicleStats>();
    h.Step();
    driven->vehicle->isActive = true; // as the registry leaves a vehicle that is being driven
    struct Row
    {
        PlanterQuorvane* planter;
        SimpleVehicleController* tractor;
        bool toggles;
    };
    const Row rows[] = {
        {planter, tractor->vehicle.get(), true}, {second, driven->vehicle.get(), true}, {third, nullptr, false}};
    // Setting the controller directly couples without a hitch, as the fixture's Couple does; the
    // third planter stays uncoupled.
    for (const Row& r : rows)
        r.planter->trailler_Quorvane->controller = r.tractor;
    for (bool expected : {true, false})
    {
        // The key goes down for one frame and up for the next, so the second round counts as a new
        // press and switches the coupled planters off again.
        PressWork();
        for (const Row& r : rows)
            EXPECT_EQ(r.planter->allowPainting, r.toggles && expected) << r.planter->transform()->position().x;
    }
}
} // namespace
