/*
 * Drives a simulated combine through coupling, cutting and pouring, and checks after a chosen
 * number of frames how much grain lies where. Each test couples a header, puts grain in the tank
 * directly or by cutting a sown field, then opens the spout over a trailer or a silo. The helpers
 * place things by measuring the spout's open tip, so they rely on the combine standing still
 * between placing and pouring. Expected amounts come from a rate times frames at 60 frames a
 * second, and tank plus receiver is compared with the starting load to show that no grain is lost.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "HarvestFixture.h"
#include "core/WorldItemLoads.h"
#include "crops/CultureStages.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "implements/CutterPlatform.h"
#include "implements/PlanterQuorvane.h"
#include "implements/RotateObject.h"
#include "vehicles/VehicleStats.h"

using engine::Vector3;

namespace
{
// Adds a sown field, a measured spout and ready-filled trailers to the fixture. The helpers write
// straight into tanks, loads and crop records, so a test can start from an exact amount instead of
// first harvesting it.
class HarvestTest : public HarvestFixture
{
  protected:
    /// Plants on whole metres across the header's width, from z0 to z1.
    void Sow(const char* crop, int stage, float z0, float z1)
    {
        // Starts from the plants already there, because the list is handed back as a whole: a
        // second call adds its rows to those of the first.
        std::vector<CultureData> field = crops->Records();
        // Both ends are included: z from 10 to 30 gives 21 rows, and x from -3 to 3 gives 7 plants
        // a row, so 147 plants.
        for (float z = z0; z <= z1; z += 1.0f)
            for (float x = -3.0f; x <= 3.0f; x += 1.0f)
            {
                CultureData c;
                c.name = crop;
                c.pos = {x, 0.0f, z};
                c.curStage = stage;
                field.push_back(c);
            }
        crops->SetRecords(field);
    }
    // Reads the stages of the inner columns only. Plants at x = -3 and x = 3 stand at the edge of
    // the header and are left out, which leaves five plants a row.
    std::vector<int> StagesBetween(float z0, float z1) const
    {
        std::vector<int> stages;
        for (const CultureData& c : crops->Records())
            if (c.pos.z >= z0 && c.pos.z <= z1 && std::fabs(c.pos.x) <= 2.0f)
                stages.push_back(c.curStage);
        return stages;
    }
    // Degrees still to turn: the whole travel while the spout is folded, falling to 0 as it
    // reaches the open pose. The tests use it both to time the turn and to wait for its end.
    float SpoutAngleToOpen() const
    {
        return engine::Quaternion::Angle(combine->grainDeploy->localRotation(),
                                         engine::Quaternion::Euler(combine->openedRotGrainDeploy));
    }
    /// Opens the spout and steps until it has reached its open pose.
    void OpenSpout()
    {
        // The call is a toggle, so the spout has to be closed when this helper is used. A failed
        // wait ends only the helper; the calling test carries on.
        combine->ToggleTubeGrain();
        ASSERT_TRUE(Until([&] { return SpoutAngleToOpen() <= 0.01f; }, 10.0f));
    }
    /// Where the spout's tip is once the spout is open.
    Vector3 OpenTip() const
    {
        // The tip is measured by putting the spout in its open pose for a moment and then back. No
        // frame is stepped in between, so the simulation never runs with the borrowed pose.
        const engine::Quaternion pose = combine->grainDeploy->localRotation();
        combine->grainDeploy->SetLocalRotation(engine::Quaternion::Euler(combine->openedRotGrainDeploy));
        const Vector3 tip = combine->RayDropPoint->position();
        combine->grainDeploy->SetLocalRotation(pose);
        return tip;
    }
    /// Stands the combine with its open spout's tip over a silo's grate.
    void SpoutOver(const SiloManager* silo)
    {
        const Vector3 grate = silo->transform()->position();
        // A rough first place, corrected below once the tip can be measured. The rotation has to
        // be set before measuring, since it decides where the tip lies relative to the combine.
        combineObject->transform()->SetPosition({grate.x + 3.0f, 0.0f, grate.z});
        combineObject->transform()->SetRotation(engine::Quaternion::identity());
        const Vector3 tip = OpenTip();
        Vector3 at = combineObject->transform()->position();
        // Moves the combine by the distance the tip misses the grate. With the grate at x = 10 the
        // combine first stands at 13; if the tip then reads 15, the combine goes to 13 + (10 - 15)
        // = 8 and the tip lands on 10.
        at.x += grate.x - tip.x;
        at.z += grate.z - tip.z;
        combineObject->transform()->SetPosition(at);
    }
    void FillTank(const char* grain, float kg)
    {
        Tank().seedName = grain;
        Tank().seedStock = kg;
    }
    /// A trailer under the spout, found by the spout's trigger.
    Trailler_Quorvane* TrailerUnderSpout(const char* grain = nullptr, float kg = 0.0f)
    {
        // Taken from the open pose, so the trailer can be placed while the spout is still folded
        // and is waiting there when the spout arrives.
        const Vector3 tip = OpenTip();
        engine::GameObject* g = Spawn("Carreta_Graos", {tip.x, 0.6f, tip.z + 3.5f});
        // Kinematic, so that neither gravity nor contact with the combine moves the trailer away
        // from the spout during a pour.
        g->GetComponent<engine::Rigidbody>()->isKinematic = true;
        auto* t = g->GetComponent<Trailler_Quorvane>();
        if (grain)
            LoadOf(t).seedName = grain;
        // The weight is written even without a grain name, so a call with no arguments gives an
        // empty trailer whose name is left as it was spawned.
        LoadOf(t).seedStock = kg;
        return t;
    }
};

TEST_F(HarvestTest, CouplingTheHeaderFitsItsCuttingSlotsAndUncouplingTakesThemAway)
{
    EXPECT_FALSE(combine->HeaderFitted());
    // Without a header nothing happens: the work press is not read and the spout does not turn.
    PressWork();
    EXPECT_FALSE(combine->canHarvest());
    const engine::Quaternion folded = combine->grainDeploy->localRotation();
    combine->ToggleTubeGrain();
    h.Step(30);
    EXPECT_FLOAT_EQ(engine::Quaternion::Angle(folded, combine->grainDeploy->localRotation()), 0.0f);
    // Pairs the toggle above, so the header is not coupled to a combine whose spout has been asked
    // to open.
    combine->ToggleTubeGrain();

    CoupleHeader();
    ASSERT_TRUE(combine->HeaderFitted());
    EXPECT_EQ(combine->harvestPos.size(), 6u);
    EXPECT_EQ(combine->meshRenderers.size(), 6u);
    // Compares the parent itself, not the position: the header must hang under the module's fixed
    // point in the hierarchy.
    EXPECT_EQ(header->transform()->parent(), module->hitchFixedPos.get()) << "the header rides on the combine";
    auto* reel = header->GetComponentInChildren<RotateObject>(true);
    ASSERT_NE(reel, nullptr);
    EXPECT_FALSE(reel->enabled()) << "the reel keeps still until the header works";
    PressWork();
    EXPECT_TRUE(combine->canHarvest()) << "the combine answers the work control while nobody drives it";
    EXPECT_TRUE(reel->enabled());

    // Uncoupled while the header is still working, so the reel has to be stopped by the uncoupling
    // itself and not by another press of the work control.
    UncoupleHeader();
    EXPECT_FALSE(combine->HeaderFitted());
    EXPECT_FALSE(reel->enabled());
}

// Runs both crops on the same combine, one after the other. That is why each round puts back the
// position, the tank, the work state and the field before it measures anything.
TEST_F(HarvestTest, CutsOnlyRipePlantsIntoTheTankAndLeavesTheirStalks)
{
    struct Case
    {
        const char* crop;
        int ripe;
        int stalk;
    };
    // Each crop has its own ripe stage and its own stalk stage, so a cut that used one crop's
    // numbers for the other would fail here.
    for (const Case& c : {Case{"Milho", 3, CultureStages::kCornStalk}, Case{"Soja", 7, 17}})
    {
        SCOPED_TRACE(c.crop);
        Sow(c.crop, c.ripe, 10.0f, 30.0f);
        // Two stages short of ripe, which is 1 for Milho and 5 for Soja. These rows follow
        // directly after the ripe ones, so a single run crosses from one to the other.
        Sow(c.crop, c.ripe - 2, 31.0f, 40.0f); // still growing
        if (!combine->HeaderFitted())
            CoupleHeader();
        combineObject->transform()->SetPosition({0.0f, 0.0f, 0.0f});
        // Clears the grain name as well as the weight, so the second crop does not meet a tank
        // that still belongs to the first.
        Tank() = SeedType{};
        // The press is made only when the header is not working yet, as a press on a working
        // header would switch it off.
        if (!combine->canHarvest())
            PressWork();
        ASSERT_TRUE(combine->canHarvest());
        Drive(35.0f);
        EXPECT_EQ(ProductName(Tank()), c.crop);
        EXPECT_GT(Tank().seedStock, 0.0f);
        // The ripe plants under the header's middle are stubble now (a cut every metre of travel at whole
        // metres can pass over a row).
        std::vector<int> cut = StagesBetween(10.0f, 25.0f);
        ASSERT_FALSE(cut.empty());
        const auto stalks = std::count(cut.begin(), cut.end(), c.stalk);
        // Every plant must be either a stalk or still ripe. A plant that vanished into some third
        // stage would make the sum fall short.
        EXPECT_EQ(stalks + std::count(cut.begin(), cut.end(), c.ripe), static_cast<long>(cut.size()));
        // Rows 10 to 25 hold 16 x 5 = 80 plants, so more than 64 must be stalks. Up to three whole
        // rows may be passed over (65 stalks); a fourth (60 stalks) fails.
        EXPECT_GT(stalks, static_cast<long>(cut.size()) * 8 / 10);
        const float before = Tank().seedStock;
        Drive(15.0f); // over the growing part: nothing more for the tank
        EXPECT_FLOAT_EQ(Tank().seedStock, before);
        PressWork();
        // Sowing adds to what is there, so the field is emptied before the next crop.
        crops->SetRecords({});
    }
}

TEST_F(HarvestTest, SpoutTurnsToItsOpenPoseBeforeAnyGrainFlowsThenPoursTwoHundredFiftyKilogramsASecond)
{
    CoupleHeader();
    FillTank("Milho", 4000.0f);
    Trailler_Quorvane* trailer = TrailerUnderSpout();
    // Read before the toggle, while the spout is still folded, so it is the full angle to be
    // turned.
    const float degrees = SpoutAngleToOpen();
    combine->ToggleTubeGrain();
    int frames = 0;
    // Counts frames until the first grain arrives. The limit of 1200 frames, 20 seconds, ends the
    // loop if nothing ever flows, and the checks below then fail.
    while (LoadOf(trailer).seedStock == 0.0f && frames < 60 * 20)
    {
        h.Step();
        ++frames;
    }
    EXPECT_LE(SpoutAngleToOpen(), 0.01f) << "grain flows only once the spout is open";
    // 25 degrees a second: the turn takes degrees / 25 seconds of frames.
    EXPECT_NEAR(frames / 60.0f, degrees / Harvest::kSpoutSpeed, 0.05f);
    EXPECT_TRUE(combine->trailler) << "the spout's trigger found the trailer";
    // The baseline is taken after the first grain has landed, so the next 60 frames are all
    // pouring and none of the turn is counted in the 250 kg.
    const float start = LoadOf(trailer).seedStock;
    h.Step(60);
    EXPECT_NEAR(LoadOf(trailer).seedStock - start, 250.0f, 0.5f);
    // The trailer and the tank together must still hold the 4000 kg that the tank started with.
    EXPECT_NEAR(LoadOf(trailer).seedStock + Tank().seedStock, 4000.0f, 0.01f) << "nothing is lost on the way";
    EXPECT_TRUE(Shows("Iniciando descarregamento no trailer! Grão: Milho: ")) << engine::Toast::current();
}

// One table covers the rules for mixing, refusing and stopping. Every row spawns its own trailer,
// opens the spout, pours for about half a second and cleans up, so a row must not leave the spout
// open or a trailer behind for the next.
TEST_F(HarvestTest, TrailerRouteTakesTheSameGrainOrALittleOfAnotherAndRefusesMoreOrWhenFull)
{
    CoupleHeader();
    struct Case
    {
        const char* label;
        const char* held;
        float heldKg;
        float tankKg;
        bool moves;
        bool spoutOpenAfter;
        const char* toast; // empty: not checked
        const char* nameAfter;
    };
    // The 10 kg and 10.5 kg rows stand on either side of the limit: exactly 10 kg of another grain
    // still gives way to the tank's grain, anything above it is refused. A refusal or an empty
    // tank closes the spout, whereas a full trailer leaves it open.
    const Case cases[] = {
        {"same grain", "Milho", 500.0f, 1000.0f, true, true, "", "Milho"},
        {"empty trailer", nullptr, 0.0f, 1000.0f, true, true, "", "Milho"},
        {"10 kg of another grain: it takes the tank's grain", "Soja", 10.0f, 1000.0f, true, true, "", "Milho"},
        {"more than 10 kg of another grain", "Soja", 10.5f, 1000.0f, false, false,
         "O implemento Carreta_Graos possui 10,5kg de Soja e você está tentando colocar Milho. Esvazie o "
         "implemento primeiro.",
         "Soja"},
        {"full trailer: the stream stops, the spout stays open", "Milho", 5000.0f, 1000.0f, false, true, "", "Milho"},
        {"empty tank", "Milho", 0.0f, 0.0f, false, false, "Trailer descarregado com sucesso!", "Milho"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        Trailler_Quorvane* trailer = TrailerUnderSpout(c.held, c.heldKg);
        FillTank("Milho", c.tankKg);
        OpenSpout();
        h.Step(30);
        const float moved = LoadOf(trailer).seedStock - c.heldKg;
        if (c.moves)
        {
            // Counts 31 frames: the one in which the spout reached its open pose and the 30
            // stepped after it, about 129 kg. The 5 kg of tolerance is a little more than one
            // frame's 4.2 kg, so pouring may begin one frame earlier or later.
            EXPECT_NEAR(moved, 250.0f * 31.0f / 60.0f, 5.0f);
        }
        else
        {
            EXPECT_FLOAT_EQ(moved, 0.0f);
        }
        // Holds for every row: what the trailer gained is what the tank lost, and a refused pour
        // leaves the tank untouched.
        EXPECT_NEAR(Tank().seedStock + moved, c.tankKg, 0.01f);
        EXPECT_EQ(ProductName(LoadOf(trailer)), c.nameAfter);
        EXPECT_EQ(combine->grainDeployOpened, c.spoutOpenAfter);
        if (*c.toast)
        {
            EXPECT_TRUE(Shows(c.toast)) << engine::Toast::current();
        }
        // The refused and the empty-tank rows have already closed the spout, and a toggle there
        // would open it again.
        if (combine->grainDeployOpened)
            combine->ToggleTubeGrain();
        // Waits until the spout has swung well away from its open pose. Otherwise the next row
        // could find it still open and pour before its turn was really made.
        ASSERT_TRUE(Until([&] { return SpoutAngleToOpen() > 80.0f; }, 10.0f));
        engine::Destroy(trailer->gameObject());
        // Lets the removal take effect before the next trailer is spawned at the same place.
        h.Step(2);
    }
}

// The planter carries the same component as a trailer but is not a container, so having the
// component must not be enough to receive grain.
TEST_F(HarvestTest, ACouplingOnlyImplementUnderTheSpoutTakesNothingAndNoSuccessIsShown)
{
    CoupleHeader();
    FillTank("Milho", 3000.0f);
    const Vector3 tip = OpenTip();
    engine::GameObject* planter = Spawn("Plantadeira_Simples", {tip.x, 0.55f, tip.z + 1.0f});
    planter->GetComponent<engine::Rigidbody>()->isKinematic = true;
    auto* face = planter->GetComponent<Trailler_Quorvane>();
    ASSERT_FALSE(face->IsContainer());
    OpenSpout();
    h.Step(120);
    EXPECT_FALSE(combine->trailler) << "a planter is not a trailer to pour into";
    // Even handed to the spout directly, it takes nothing.
    combine->trailler = face;
    h.Step(120);
    EXPECT_FLOAT_EQ(Tank().seedStock, 3000.0f);
    // The spout stays open: an implement that cannot hold grain counts neither as a refusal nor as
    // a finished pour, both of which would close it.
    EXPECT_TRUE(combine->grainDeployOpened);
    EXPECT_NE(engine::Toast::current(), "Trailer descarregado com sucesso!");
}

TEST_F(HarvestTest, PoursIntoASiloAtAThousandKilogramsASecondAndLosesNothingAtTheTop)
{
    CoupleHeader();
    FillTank("Milho", 2500.0f);
    SpoutOver(ownSilo);
    OpenSpout();
    // With the frame in which the spout reached its open pose this makes 60 frames, one second,
    // hence about 1000 kg. The tolerance of 20 kg covers one frame of 16.7 kg.
    h.Step(59);
    ASSERT_NE(ownSilo->Entry("Milho"), nullptr) << "the silo has an entry of the tank's grain";
    EXPECT_NEAR(ownSilo->Entry("Milho")->seedStock, 1000.0f, 20.0f);
    EXPECT_NEAR(ownSilo->Entry("Milho")->seedStock + Tank().seedStock, 2500.0f, 0.01f);
    ASSERT_TRUE(Until([&] { return Tank().seedStock <= 0.0f; }, 5.0f));
    // The grain name and the message are checked a little after the last kilogram has gone, so the
    // end of the pour has time to run.
    h.Step(2);
    EXPECT_EQ(ProductName(Tank()), "") << "an emptied tank forgets its grain";
    EXPECT_NEAR(ownSilo->Entry("Milho")->seedStock, 2500.0f, 0.01f);
    EXPECT_TRUE(Shows("Silo recebeu toda a carga!")) << engine::Toast::current();

    // A nearly full entry takes what fits; the tank keeps the rest and the player is told.
    ownSilo->Entry("Milho")->seedStock = 99995.0f;
    FillTank("Milho", 100.0f);
    OpenSpout();
    // Ten frames at full rate would move about 167 kg, more than the whole tank, so it is the room
    // in the silo that stops the pour: 5 kg fit and 100 - 5 = 95 stay.
    h.Step(10);
    EXPECT_FLOAT_EQ(ownSilo->Entry("Milho")->seedStock, 100000.0f);
    EXPECT_FLOAT_EQ(Tank().seedStock, 95.0f);
    EXPECT_TRUE(Shows("O silo está cheio, não é possível descarregar mais.")) << engine::Toast::current();
    EXPECT_FLOAT_EQ(Tank().seedStock, 95.0f);
}

TEST_F(HarvestTest, ABuyingSiloStoresWhatTheCombinePoursAndPaysNothing)
{
    CoupleHeader();
    FillTank("Soja", 500.0f);
    // Read before pouring, so a payment at any moment of the pour would show up as a difference.
    const float balance = Balance();
    SpoutOver(buyer);
    OpenSpout();
    ASSERT_TRUE(Until([&] { return Tank().seedStock <= 0.0f; }, 5.0f));
    ASSERT_NE(buyer->Entry("Soja"), nullptr);
    EXPECT_FLOAT_EQ(buyer->Entry("Soja")->seedStock, 500.0f);
    EXPECT_FLOAT_EQ(Balance(), balance);
}

// The two pours differ in what they depend on: the trailer pour needs the header to stay coupled,
// while a silo pour that has begun carries on until the tank is empty.
TEST_F(HarvestTest, UncouplingTheHeaderStopsATrailerPourButASiloPourRunsOn)
{
    CoupleHeader();
    FillTank("Milho", 3000.0f);
    Trailler_Quorvane* trailer = TrailerUnderSpout();
    OpenSpout();
    h.Step(30);
    UncoupleHeader();
    // Read after uncoupling, so the 60 frames that follow must add nothing at all.
    const float held = LoadOf(trailer).seedStock;
    EXPECT_GT(held, 0.0f);
    h.Step(60);
    EXPECT_FLOAT_EQ(LoadOf(trailer).seedStock, held);
    engine::Destroy(trailer->gameObject());
    h.Step(2);

    CoupleHeader();
    SpoutOver(ownSilo);
    // The spout is not toggled again: it was left open before the uncoupling, and coupling a
    // header is enough for pouring to resume, now into the silo.
    ASSERT_TRUE(Until([&] { return combine->SiloPourRunning(); }, 2.0f));
    UncoupleHeader();
    ASSERT_TRUE(Until([&] { return !combine->SiloPourRunning(); }, 10.0f));
    EXPECT_FLOAT_EQ(Tank().seedStock, 0.0f);
    // The first trailer is gone, but its share still counts: silo plus that share must give the
    // 3000 kg of the start.
    EXPECT_NEAR(ownSilo->Entry("Milho")->seedStock + held, 3000.0f, 0.01f);
}

TEST_F(HarvestTest, TheHeaderTiltsOnlyWhileTheCombineIsDriven)
{
    CoupleHeader();
    PressWork();
    engine::Transform* tilt = combine->headerVisual.get();
    const engine::Quaternion rest = tilt->localRotation();
    // The header is already working here, yet a full second passes without tilt, so working alone
    // does not move it.
    h.Step(60);
    EXPECT_FLOAT_EQ(engine::Quaternion::Angle(rest, tilt->localRotation()), 0.0f);
    combineObject->GetComponent<SimpleVehicleController>()->isActive = true;
    h.Step(30);
    EXPECT_NEAR(engine::Quaternion::Angle(rest, tilt->localRotation()), 2.5f, 0.2f) << "5 degrees a second";
    // Two more seconds would add 10 degrees at this speed. The comparison is with the working pose
    // itself, so turning past it would fail as well as stopping short.
    h.Step(120);
    EXPECT_NEAR(
        engine::Quaternion::Angle(engine::Quaternion::Euler(combine->rotateToWorkHeaderVisual), tilt->localRotation()),
        0.0f, 0.02f)
        << "it stops at its working pose";
}

// Two combines share one button, which is where they could get in each other's way: the parked one
// must neither hide the button that the driven one shows nor open its own spout on the shared
// click.
TEST_F(HarvestTest, TheSpoutButtonShowsWhileTheCombineIsDrivenAndOpensItsSpout)
{
    engine::GameObject* button = engine::GameObject::Create("Descarga");
    button->SetActive(false);
    auto* tube = button->AddComponent<engine::Button>();
    Harvest* combines[2];
    for (int i = 0; i < 2; ++i)
    {
        engine::GameObject* g = Spawn("Colheitadeira_Graos", {30.0f + 20.0f * i, 0.0f, 0.0f});
        g->GetComponent<engine::Rigidbody>()->isKinematic = true;
        combines[i] = g->GetComponent<Harvest>();
        // Handed over before the first frame, so this test does not depend on finding the button
        // by its path.
        combines[i]->tubeButton = tube;
    }
    h.Step(2);
    auto* car = combines[0]->GetComponent<SimpleVehicleController>();
    car->isActive = true;
    h.Step();
    EXPECT_TRUE(button->activeSelf()) << "shown while the combine is driven, whatever the other one does";
    tube->onClick.Invoke();
    EXPECT_TRUE(combines[0]->grainDeployOpened);
    EXPECT_FALSE(combines[1]->grainDeployOpened) << "a parked combine does not answer";
    car->isActive = false;
    h.Step();
    EXPECT_FALSE(button->activeSelf());
}

TEST_F(HarvestTest, AHiddenSpoutButtonIsFoundByItsPath)
{
    // As on the map: the button waits hidden under the driving canvas before any combine is bought.
    engine::GameObject* canvas = engine::GameObject::Create("DrivingCanvas");
    engine::GameObject* button = engine::GameObject::Create("Descarga");
    button->transform()->SetParent(canvas->transform(), false);
    button->SetActive(false);
    auto* tube = button->AddComponent<engine::Button>();
    engine::GameObject* g = Spawn("Colheitadeira_Graos", {30.0f, 0.0f, 0.0f});
    g->GetComponent<engine::Rigidbody>()->isKinematic = true;
    // Hides the fixture's combine of the same name; everything below is about the newly spawned
    // one.
    auto* combine = g->GetComponent<Harvest>();
    // The path has to match the names of the two objects built above, otherwise the lookup would
    // be testing something else.
    ASSERT_EQ(combine->tubeButtonPath, "/DrivingCanvas/Descarga");
    h.Step(2);
    // Nothing assigned the button here, so the combine must have found it itself, even though it
    // was inactive.
    EXPECT_EQ(combine->tubeButton.get(), tube);
    g->GetComponent<SimpleVehicleController>()->isActive = true;
    h.Step();
    EXPECT_TRUE(button->activeSelf());
    tube->onClick.Invoke();
    EXPECT_TRUE(combine->grainDeployOpened);
}

TEST_F(HarvestTest, TheTankGoesIntoTheSaveAndComesBack)
{
    FillTank("Trigo", 1234.5f);
    auto* stats = combineObject->GetComponent<VehicleStats>();
    VehicleLoad record;
    stats->CaptureRecord(record);
    ASSERT_NE(record.seedType_Harvest, nullptr);
    EXPECT_EQ(ProductName(*record.seedType_Harvest), "Trigo");
    EXPECT_FLOAT_EQ(record.seedType_Harvest->seedStock, 1234.5f);

    // Another grain and another weight than the tank holds, so values left over from the first
    // half cannot pass for loaded ones.
    VehicleLoad loaded;
    loaded.seedType_Harvest = std::make_shared<SeedType>();
    loaded.seedType_Harvest->seedName = "Soja";
    loaded.seedType_Harvest->seedStock = 700.0f;
    stats->ApplyRecord(loaded, SpawnReason::Loaded);
    EXPECT_EQ(ProductName(Tank()), "Soja");
    EXPECT_FLOAT_EQ(Tank().seedStock, 700.0f);
    // The tank holds 700 kg at this point, so reading 0 afterwards means that it was really
    // cleared.
    loaded.seedType_Harvest = nullptr;
    stats->ApplyRecord(loaded, SpawnReason::Loaded);
    EXPECT_FLOAT_EQ(Tank().seedStock, 0.0f) << "a record without a tank leaves it empty";
}
} // namespace
