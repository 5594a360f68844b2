/*
 * Runs the crop store inside a harness scene and checks sowing, midnight growth, harvest, removal,
 * weeding, bending and the crop file. A test plants records, builds the index, runs an edit around
 * a point and then reads the records, the draw state and the tank. These three views change at
 * different times: edits find what the last index build saw, while InitializeCultureMatrices
 * brings the drawn instances in line with the records. The order of planting, building and
 * stepping is therefore part of what is tested.
 */
#include "crops/GrassManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "crops/CultureFile.h"
#include "engine/storage/Paths.h"
#include "engine/testing/Harness.h"
#include "engine/text/Random.h"
#include "engine/ui/Toast.h"

using namespace engine;

namespace
{
/// A combine's tank as the store sees it, with what it was asked to play.
class FakeTank : public CultureHarvest
{
  public:
    SeedType tank;
    // Large enough that a few cut plants leave room, so only a test that lowers it meets the
    // full-tank rule.
    int max = 10000;
    // The store writes this back through SetCanHarvest: a working pass turns it on, and a pass
    // begun with a full tank turns it off.
    bool harvesting = true;
    int cuts = 0;
    // Returned by reference, so the crop name, stock and quality the store writes land in the tank
    // field that the tests read.
    SeedType& seedType() override { return tank; }
    int maxStock() const override { return max; }
    bool canHarvest() const override { return harvesting; }
    void SetCanHarvest(bool on) override { harvesting = on; }
    std::string harvesterName() const override { return "Colheitadeira 1"; }
    void AnimCultures(int, Vector2) override { ++cuts; }
};

std::string ReadText(const std::string& path)
{
    // Binary mode keeps the bytes unchanged for the exact comparisons below. A file that can't be
    // opened reads as no text at all.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class GrassManagerTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // No weeds unless a test plants them itself.
        Random::SetSource([] { return 0xFFFFFFFFu; });
        h.NewScene("Mapa");
        // The GameObject holds the component and this pointer only borrows it, so it must be
        // assigned again whenever a new scene is opened.
        store = GameObject::Create("Crops")->AddComponent<GrassManager>();
    }
    // The source is set through a static call and outlives the fixture; without this reset the
    // constant lambda would stay in force for later tests.
    void TearDown() override { Random::SetSource({}); }

    void Plant(const Vector3& p, int stage, const std::string& name = "Milho", bool weed = false)
    {
        // The last argument is the smallest distance allowed to a plant already there; a closer
        // one is silently not sown.
        store->AddCulture(p, stage, name, 0.5f);
        // Find gives a const record, so the cast sets the flag directly, without going through the
        // index or the draw state. AddCulture must have accepted the spot, or there is no record
        // to write to.
        if (weed)
            const_cast<CultureData*>(store->Find(p))->haveWeed = true;
    }
    // Stages in these tests run from -1 to 17, so -99 can't be mistaken for a plant that exists.
    int StageAt(const Vector3& p) { return store->Find(p) ? store->Find(p)->curStage : -99; }
    std::size_t Drawn(const std::string& name, int stage, bool weed = false)
    {
        // Weedy plants are drawn under a key of their own, so a count without the flag leaves them
        // out.
        return store->drawState().Count({name, stage, weed});
    }
    std::string FilePath() { return Paths::persistentDataPath() + "/" + CultureFile::PathFor("Mapa"); }
    void Reload()
    {
        // The same scene name leads to the same crop file, while the new component starts without
        // the old one's records, so whatever the tests see afterwards came from disk.
        h.NewScene("Mapa");
        store = GameObject::Create("Crops")->AddComponent<GrassManager>();
        store->StartCoroutine(store->LoadCulture());
        // LoadCulture is a coroutine and needs frames to finish. The ASSERT after it leaves only
        // this helper on failure, not the test that called it.
        h.StepSeconds(0.6f);
        ASSERT_FALSE(store->loading());
    }

    engine::testing::Harness h;
    GrassManager* store = nullptr;
};
} // namespace

TEST_F(GrassManagerTest, SowingKeepsHalfAMetreAndStartsAtStageMinusOne)
{
    Plant({0, 0, 0}, -1);
    // 0.49 m is under the 0.5 m limit and is refused, while the next plant at exactly 0.5 m is
    // kept, which makes two.
    Plant({0.49f, 0, 0}, -1);
    Plant({0, 0, 0.5f}, -1);
    EXPECT_EQ(store->cultureCount(), 2u);
    EXPECT_EQ(StageAt({0, 0, 0.5f}), -1);
    EXPECT_EQ(store->Find({0, 0, 0})->rot, Vector3(270, 0, 0));
    EXPECT_EQ(store->drawState().totalInstances(), 0u) << "drawn from the next rebuild";
}

TEST_F(GrassManagerTest, PlantsGrowAtMidnightOnDaysDivisibleByFourDayZeroIncluded)
{
    Plant({0, 0, 0}, -1, "Soja");
    Plant({5, 0, 0}, 5, "Soja");
    Plant({10, 0, 0}, 16, "Milho");
    // True asks for growth and 7 is the day. Since 7 % 4 is 3, only the sown plant moves, from -1
    // to 4, and the one at stage 5 waits.
    store->InitializeCultureMatrices(true, 7);
    EXPECT_EQ(StageAt({0, 0, 0}), 4) << "a sown plant takes its first stage on any day";
    EXPECT_EQ(StageAt({5, 0, 0}), 5);
    store->InitializeCultureMatrices(true, 0);
    EXPECT_EQ(StageAt({0, 0, 0}), 5);
    EXPECT_EQ(StageAt({5, 0, 0}), 6);
    EXPECT_EQ(StageAt({10, 0, 0}), 16) << "stalks never grow";
    // Day 1 is no growth day, so the two soy plants stay at 5 and 6, and the rebuild draws one
    // under each stage.
    store->InitializeCultureMatrices(true, 1);
    EXPECT_EQ(StageAt({5, 0, 0}), 6);
    EXPECT_EQ(Drawn("Soja", 5), 1u);
    EXPECT_EQ(Drawn("Soja", 6), 1u);
    auto m = store->drawState().Matrices({"Soja", 6, false});
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].GetPosition(), Vector3(5, 0, 0));
}

TEST_F(GrassManagerTest, EditsAreFoundOnlyAfterTheIndexIsBuilt)
{
    Plant({0, 0, 0}, 5, "Soja", true);
    store->ClearWeed({0, 0, 0}, 1);
    EXPECT_TRUE(store->Find({0, 0, 0})->haveWeed) << "not in the index yet";
    // Nothing stands near this point. The call is made only because a removal pass ends by
    // building the index, even when it finds no plant.
    store->RemoveCulture({100, 0, 100}, 1, 0, nullptr, nullptr, true); // a pass builds the index
    store->ClearWeed({0, 0, 0}, 1);
    EXPECT_FALSE(store->Find({0, 0, 0})->haveWeed);

    // A cut marks the index for a build one second later.
    FakeTank t;
    Plant({3, 0, 0}, 7, "Soja");
    store->RemoveCulture({100, 0, 100}, 1, 0, nullptr, nullptr, true);
    Plant({3.6f, 0, 0}, 7, "Soja");
    // Both plants lie within the 1 m radius, but only the one in the index is cut. Ripe soy goes
    // from stage 7 to stalk stage 17; ripe corn goes from 3 to 16.
    store->CutCultureKeepCaule({3, 0, 0}, 1, 0, &t);
    EXPECT_EQ(StageAt({3, 0, 0}), 17);
    EXPECT_EQ(StageAt({3.6f, 0, 0}), 7) << "sown after the last build";
    h.StepSeconds(1.1f);
    store->CutCultureKeepCaule({3, 0, 0}, 1, 0, &t);
    EXPECT_EQ(StageAt({3.6f, 0, 0}), 17);

    // Sowing alone marks it too: a field sown in this session can be harvested without a reload.
    h.StepSeconds(1.1f);
    // The wait before this line uses up any build marked by the last cut, so the next build can
    // only come from the sowing itself.
    Plant({20, 0, 0}, 7, "Soja");
    h.StepSeconds(1.1f);
    store->CutCultureKeepCaule({20, 0, 0}, 1, 0, &t);
    EXPECT_EQ(StageAt({20, 0, 0}), 17);
}

TEST_F(GrassManagerTest, ACombineCutsRipeCornIntoAnEmptyTankAndLeavesStalks)
{
    Plant({0, 0, 0}, 3);
    Plant({0.5f, 0, 0}, 3, "Milho", true);
    Plant({0, 0, 0.6f}, 1);
    // False rebuilds the drawing without growth. Day 0 is a growth day, so with true the corn
    // would leave its ripe stage 3 before the cut.
    store->InitializeCultureMatrices(false, 0);
    store->BuildIndex();
    FakeTank t;
    t.harvesting = false;
    store->CutCultureKeepCaule({0, 0, 0}, 1, 0, &t);
    EXPECT_EQ(t.tank.seedName, "Milho");
    const float perFrame = 40.0f * GrassManager::kHarvestFrameSeconds;
    // The terms are five and two frame amounts, one for each ripe plant, seven in all; the
    // immature plant adds nothing to the tank.
    EXPECT_FLOAT_EQ(t.tank.seedStock, 5 * perFrame + 2 * perFrame);
    EXPECT_GT(t.tank.grainQuality, 0.0f);
    EXPECT_EQ(StageAt({0, 0, 0}), 16);
    EXPECT_FALSE(store->Find({0, 0, 0.6f})) << "immature plants under the header are lost";
    EXPECT_EQ(Drawn("Milho", 16), 1u);
    EXPECT_EQ(Drawn("Milho", 16, true), 1u);
    EXPECT_EQ(Drawn("Milho", 3), 0u);
    EXPECT_TRUE(t.harvesting);
    // One call for each ripe plant cut; the immature one is lost without an animation.
    EXPECT_EQ(t.cuts, 2);

    // Stubble yields nothing more, however often the header passes.
    float stock = t.tank.seedStock;
    h.StepSeconds(1.1f);
    store->CutCultureKeepCaule({0, 0, 0}, 1, 0, &t);
    EXPECT_EQ(t.tank.seedStock, stock);
}

TEST_F(GrassManagerTest, ATankOfAnotherCropPassesRipeCornAndAFullTankStopsThePass)
{
    Plant({0, 0, 0}, 3);
    Plant({0, 0, 0.5f}, 2);
    store->BuildIndex();
    FakeTank soy;
    soy.tank.seedName = "Soja";
    soy.tank.seedStock = 1;
    // The soy already in the tank fixes its crop. Ripe corn is left standing, yet the immature
    // plant is still lost and the stock stays at 1.
    store->CutCultureKeepCaule({0, 0, 0}, 1, 0, &soy);
    EXPECT_EQ(StageAt({0, 0, 0}), 3);
    EXPECT_FALSE(store->Find({0, 0, 0.5f}));
    EXPECT_EQ(soy.tank.seedStock, 1.0f);

    // Two ripe plants fill a 4 kg tank: the pass stops with the nearest cut and the farther one standing.
    Plant({1, 0, 0}, 3);
    // Seen from x = 0.1, the plants lie 0.1, 0.9 and 1.6 m away, all inside the radius of 2. The
    // nearest are cut first, so it is the one at -1.5 that remains when the tank is full.
    Plant({-1.5f, 0, 0}, 3);
    store->BuildIndex();
    FakeTank small;
    small.max = 4;
    store->CutCultureKeepCaule({0.1f, 0, 0}, 2, 0, &small);
    EXPECT_EQ(StageAt({0, 0, 0}), 16);
    EXPECT_EQ(StageAt({1, 0, 0}), 16);
    EXPECT_EQ(StageAt({-1.5f, 0, 0}), 3);
    EXPECT_GE(small.tank.seedStock, 4.0f);
    // The pass that filled the tank only stopped cutting. It is this next one, starting with a
    // full tank, that switches harvesting off and shows the message.
    store->CutCultureKeepCaule({0.1f, 0, 0}, 2, 0, &small);
    EXPECT_FALSE(small.harvesting);
    EXPECT_EQ(Toast::current(), "A colheitadeira Colheitadeira 1 está cheia!");
}

TEST_F(GrassManagerTest, RemovalReturnsTheLastPlantAndTheCountFoundAndRebuildsTheIndex)
{
    Plant({0, 0, 0}, 7, "Soja");
    Plant({0.5f, 0, 0}, 16, "Milho");
    Plant({1, 0, 0}, 5, "Girassol");
    store->BuildIndex();
    // The forage harvester leaves stubble standing and takes the rest.
    auto got = store->RemoveCulture({0, 0, 0}, 1, 0, nullptr, nullptr, false);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->cultureName, "Girassol");
    // The amount counts every plant found in the circle, including the stalk at stage 16 that this
    // pass leaves standing.
    EXPECT_EQ(got->amount, 3);
    EXPECT_TRUE(store->Find({0.5f, 0, 0}));
    EXPECT_FALSE(store->Find({0, 0, 0}));
    // The plough takes stubble too; a new plant is found at once because the pass rebuilt the index.
    Plant({0.2f, 0, 0.4f}, 4, "Soja");
    // The plant just sown is 0.3 m and 0.4 m from the stalk along the two axes, so exactly 0.5 m
    // away and accepted, but it is not in the index until this pass ends.
    got = store->RemoveCulture({0, 0, 0}, 1, 0, nullptr, nullptr, true);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->cultureName, "Milho");
    EXPECT_EQ(got->amount, 1) << "the plant sown after the last build is not found";
    got = store->RemoveCulture({0, 0, 0}, 1, 0, nullptr, nullptr, true);
    EXPECT_EQ(got->cultureName, "Soja");
    EXPECT_EQ(store->cultureCount(), 0u);
    got = store->RemoveCulture({0, 0, 0}, 1, 0, nullptr, nullptr, true);
    // Finding nothing still gives a result, so a caller has to look at the amount to tell whether
    // plants were taken.
    ASSERT_TRUE(got);
    EXPECT_EQ(got->cultureName, "");
    EXPECT_EQ(got->amount, 0);
}

TEST_F(GrassManagerTest, WeedingAndBendingChangeTheRecordsButNotStalks)
{
    Plant({0, 0, 0}, 6, "Soja", true);
    Plant({0.6f, 0, 0}, 17, "Soja");
    store->InitializeCultureMatrices(false, 0);
    store->BuildIndex();
    store->ClearWeed({0, 0, 0}, 1);
    EXPECT_FALSE(store->Find({0, 0, 0})->haveWeed);
    EXPECT_EQ(Drawn("Soja", 6, true), 1u) << "the weeds stay drawn until the next rebuild";

    store->ResetCultureRotation({0, 0, 0}, 1, Quaternion::identity(), {-90, 0, 0});
    // Angles are kept within 0 to 360, so -90 is stored as 270.
    EXPECT_NEAR(store->Find({0, 0, 0})->rot.x, 270.0f, 1e-3f);
    // The rotation supplies the heading and the vector the tilt: y becomes 90, and x becomes -15 +
    // 360 = 345.
    store->ResetCultureRotation({0, 0, 0}, 1, Quaternion::Euler(0, 90, 0), {-15, 0, 0});
    Vector3 bent = store->Find({0, 0, 0})->rot;
    EXPECT_NEAR(bent.x, 345.0f, 1e-3f);
    EXPECT_NEAR(bent.y, 90.0f, 1e-3f);
    EXPECT_EQ(store->Find({0.6f, 0, 0})->rot, Vector3(270, 0, 0)) << "stalks are never bent";
    // Day 4 is a growth day, so the plant really changes stage here and the bend has to survive
    // it.
    store->InitializeCultureMatrices(true, 4);
    EXPECT_EQ(store->Find({0, 0, 0})->rot, bent) << "growth keeps the bend";
}

TEST_F(GrassManagerTest, TheCropFileRoundTripsAQuarterMillionPlantsExactly)
{
    // A fixed seed gives the same plants on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coord(-500.0f, 500.0f), angle(0.0f, 360.0f);
    const char* names[] = {"Milho", "Soja", "Girassol", "Trigo", "CultureBase"};
    std::vector<CultureData> plants(250000);
    for (std::size_t i = 0; i < plants.size(); ++i)
    {
        CultureData& p = plants[i];
        p.name = names[i % 5];
        p.pos = {coord(rng), coord(rng) * 0.01f, coord(rng)};
        p.rot = {angle(rng), angle(rng), angle(rng)};
        // Stages run from -1 to 17. The cycles of 5 names, 19 stages and 3 for weeds share no
        // factor, so every combination of them occurs.
        p.curStage = static_cast<int>(i % 19) - 1;
        p.haveWeed = i % 3 == 0;
    }
    store->SetRecords(plants);
    // SetRecords takes the list as it is; a spacing check would drop some of these random
    // positions, many of which lie close together.
    ASSERT_EQ(store->cultureCount(), plants.size());
    ASSERT_TRUE(store->SaveCultureData());
    const std::string first = ReadText(FilePath());
    Reload();
    EXPECT_EQ(store->Records(), plants);
    // Loading also rebuilds the drawing, with one instance for every record, those at stage -1
    // included.
    EXPECT_EQ(store->drawState().totalInstances(), plants.size());
    ASSERT_TRUE(store->SaveCultureData());
    EXPECT_EQ(ReadText(FilePath()), first) << "save, load, save gives the same file";
}

TEST_F(GrassManagerTest, AnUnreadableCropFileIsKeptAsideAndTheMapStartsEmpty)
{
    // The inputs fail in different ways: a count with no plant data, text that isn't JSON, and
    // plant data that can't be turned into the one plant promised.
    for (const char* bad : {"{\"Cultures\": {\"layout\": 1, \"count\": 3, \"names\": []}}", "not json at all",
                            "{\"Cultures\": {\"layout\": 1, \"count\": 1, \"names\": [\"Soja\"], \"name\": \"AAAA\", "
                            "\"pos\": \"!!!!\", \"rot\": \"\", \"curStage\": \"\", \"haveWeed\": \"\"}}"})
    {
        // Opening an output stream doesn't create folders, so the parent must exist before the
        // damaged file is written.
        std::filesystem::create_directories(std::filesystem::path(FilePath()).parent_path());
        // Clears the copy set aside in the round before, so the comparison below sees only this
        // round's file.
        std::filesystem::remove(FilePath() + ".corrupt");
        // The temporary stream closes at the end of this statement, which puts the text on disk
        // before Reload opens it.
        std::ofstream(FilePath()) << bad;
        Reload();
        EXPECT_EQ(store->cultureCount(), 0u) << bad;
        EXPECT_EQ(ReadText(FilePath() + ".corrupt"), bad);
        EXPECT_TRUE(h.LogContains("the map starts without crops")) << bad;
        Plant({1, 0, 1}, 4, "Soja");
        ASSERT_TRUE(store->SaveCultureData());
        EXPECT_EQ(ReadText(FilePath() + ".corrupt"), bad) << "the next save leaves the damaged file alone";
        std::filesystem::remove(FilePath());
    }
}

TEST_F(GrassManagerTest, ANewMapSowsItsDefaultFieldsSavesThemAndLoadsThemBack)
{
    DefaultField corn;
    corn.cultureName = "Milho";
    corn.curStage = 3;
    corn.from = {0, 0, 0};
    corn.to = {7, 0, 7};
    // 7 m at 0.7 m spacing is 10 steps, and both ends are sown, so 11 plants a side and 121 in the
    // field.
    corn.spacing = 0.7f;
    store->defaultFields = {corn};
    store->culturePos = {{-5, 0, -5}, {-5, 0, -5}};
    store->StartCoroutine(store->LoadCulture());
    // Longer than the wait in Reload, because the store sows, saves and then loads the file back.
    h.StepSeconds(2.0f);
    ASSERT_FALSE(store->loading());
    EXPECT_EQ(store->cultureCount(), 11u * 11u + 1u) << "a position listed twice keeps one plant";
    EXPECT_EQ(StageAt({-5, 0, -5}), 7);
    EXPECT_EQ(StageAt({0, 0, 0}), 3);
    EXPECT_TRUE(std::filesystem::exists(FilePath()));
    EXPECT_EQ(Drawn("Milho", 3), 121u);
    // A null tank is a permitted argument, and the pass must return normally.
    store->CutCultureKeepCaule({0, 0, 0}, 0.1f, 0, nullptr);
    FakeTank t;
    // The neighbours are 0.7 m away, so a radius of 0.1 reaches only the plant at the origin.
    store->CutCultureKeepCaule({0, 0, 0}, 0.1f, 0, &t);
    EXPECT_EQ(StageAt({0, 0, 0}), 16) << "the loaded plants are in the index";
}

TEST_F(GrassManagerTest, ClearingDuplicatesKeepsPlantsOneMetreApart)
{
    std::vector<CultureData> plants(4);
    plants[0].pos = {0, 0, 0};
    plants[1].pos = {0.99f, 0, 0};
    plants[2].pos = {0, 0, 1};
    plants[3].pos = {3, 0, 0};
    for (auto& p : plants)
        p.name = "Soja";
    store->SetRecords(plants);
    // The plant at 0.99 m is too close to the first and goes; the one at exactly 1 m stays. Of the
    // close pair, the earlier record is kept.
    store->GetCulturesVector3ClearDuplicates();
    EXPECT_EQ(store->cultureCount(), 3u);
    EXPECT_FALSE(store->Find({0.99f, 0, 0}));
    EXPECT_EQ(Toast::current(), "Foram removidas 1 plantas próximas.");
}
