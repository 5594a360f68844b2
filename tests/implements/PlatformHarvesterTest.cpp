// The platform harvester: its collecting pass over the legacy plants, the platform mounted by the button on
// the harvester that has it in range (or by a trailer's touch), the spout into a trailer, and the platform
// with its mount kept over a save and a reload of the default map.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "PlanterFixture.h"
#include "core/HintLabel.h"
#include "crops/PlantManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Text.h"
#include "implements/MapManager.h"
#include "implements/PlatformHarvester.h"

using engine::FindObjectOfType;
using engine::FindObjectsOfType;
using engine::GameObject;
using engine::Vector3;

namespace
{
// The plant lies at y = 0, so its distance to a cutting point on the ground is just the x and z
// offset. The rows vary place and stage; the name and the unit size stay the same.
PlantData Plant(float x, float z, int stage)
{
    PlantData p;
    p.plantName = "Batata";
    p.curStage = stage;
    p.plantPosition = {x, 0.0f, z};
    p.plantSize = {1, 1, 1};
    return p;
}

// One pass of the cutting points over a plant list: who is taken, what the stock gains, what stays.
TEST(PlatformHarvesterCollectTest, APassTakesRipePlantsWithinTheRadiusOnceAndStopsAtTheCap)
{
    // One independent case: the list, the cutting points and the stock before the pass, then what
    // the pass must add to the stock and which plants it must take.
    struct Row
    {
        const char* label;
        std::vector<PlantData> plants;
        std::vector<Vector3> points;
        float stock;
        float gained;
        std::vector<int> removed; ///< indexes in the list as it was
    };
    const Vector3 o{0, 0, 0};
    // With the radius of 1, the yield of 0.12 and the cap of 10000 passed below, the mixed row
    // takes index 1 (stage 4, 0.12) and index 3 (stage 3, 0.12 / 5 = 0.024), 0.144 together. Index
    // 2 is too young, and 0 and 4 lie 3 m away. In the height row the distance is sqrt(0.8² +
    // 0.7²), about 1.06, so the plant is out of reach although 0.8 alone would be within it.
    const std::vector<Row> rows = {
        {"at the radius exactly", {Plant(1.0f, 0.0f, 4)}, {o}, 0.0f, 0.12f, {0}},
        {"just beyond the radius", {Plant(1.001f, 0.0f, 4)}, {o}, 0.0f, 0.0f, {}},
        {"stage 2 stays", {Plant(0.2f, 0.0f, 2)}, {o}, 0.0f, 0.0f, {}},
        {"stage 3 gives a fifth", {Plant(0.2f, 0.0f, 3)}, {o}, 0.0f, 0.024f, {0}},
        {"stage 4 gives the yield", {Plant(0.2f, 0.0f, 4)}, {o}, 0.0f, 0.12f, {0}},
        {"a late stage gives the yield", {Plant(0.2f, 0.0f, 10)}, {o}, 0.0f, 0.12f, {0}},
        {"within two points' reach, once", {Plant(0.5f, 0.0f, 5)}, {o, {1.0f, 0, 0}}, 0.0f, 0.12f, {0}},
        {"height counts in the distance", {Plant(0.8f, 0.0f, 5)}, {{0, 0.7f, 0}}, 0.0f, 0.0f, {}},
        {"mixed row: the list closes up in order",
         {Plant(-3, 0, 5), Plant(0.1f, 0, 4), Plant(0.2f, 0, 2), Plant(0.3f, 0, 3), Plant(3, 0, 5)},
         {o},
         0.0f,
         0.144f,
         {1, 3}},
        {"just below the cap one more plant, then no more",
         {Plant(0.1f, 0, 5), Plant(0.2f, 0, 5)},
         {o},
         9999.95f,
         0.12f,
         {0}},
        {"at the cap nothing", {Plant(0.1f, 0, 5)}, {o}, 10000.0f, 0.0f, {}},
    };
    for (const Row& r : rows)
    {
        // Collect changes the list and the stock in place, so it works on copies and the row keeps
        // the state from before the pass for the comparisons.
        std::vector<PlantData> plants = r.plants;
        float stock = r.stock;
        std::vector<int> removed;
        // The cap is tested before a plant is taken, not after: from 9999.95 the first plant
        // brings the stock to 10000.07, a little over the cap, and the second is then left
        // standing.
        HarvestCutterQuorvane::Collect(plants, r.points, 1.0f, 0.12f, stock, 10000, removed);
        // Near 10000 neighbouring floats lie about 0.001 apart, so the gain of the row just below
        // the cap cannot be compared more tightly than this.
        EXPECT_NEAR(stock - r.stock, r.gained, 1e-3f) << r.label;
        EXPECT_EQ(removed, r.removed) << r.label;
        // The expected survivors are the row's own plants minus the removed indexes, in their old
        // order. Comparing whole lists thus catches a wrong plant erased as well as a list that
        // closes up out of order.
        std::vector<PlantData> left;
        for (std::size_t i = 0; i < r.plants.size(); ++i)
            if (std::find(r.removed.begin(), r.removed.end(), static_cast<int>(i)) == r.removed.end())
                left.push_back(r.plants[i]);
        EXPECT_EQ(plants, left) << r.label;
    }
}

// The machines on the flat test field: two harvesters of one model side by side, the platform, a grain
// trailer, the legacy plant list and the hint line.
class PlatformHarvesterTest : public PlanterFixture
{
  protected:
    // The label gets its text before the batch closes. The machines come afterwards, both
    // harvesters 20 m apart and the trailer well away from them, so nothing is in reach until a
    // test moves it there.
    PlatformHarvesterTest()
    {
        engine::Scene* scene = h.scene();
        scene->OpenBatch();
        plants = GameObject::Create("Plants")->AddComponent<PlantManager>();
        GameObject* ui = GameObject::Create("WorldManagerHints");
        hintText = ui->AddComponent<engine::Text>();
        hint = ui->AddComponent<HintLabel>();
        hint->hintLabel = hintText;
        scene->CloseBatch();
        first = Held(Spawn("Colhedora_Plataforma", {-40.0f, 0.5f, -60.0f}))->GetComponent<HarvestCutterQuorvane>();
        second = Held(Spawn("Colhedora_Plataforma", {-20.0f, 0.5f, -60.0f}))->GetComponent<HarvestCutterQuorvane>();
        // Unlike the other machines the platform is not held: its body has to start out dynamic,
        // because the tests read from isKinematic whether mounting and freeing have switched it.
        platform = Spawn("Plataforma_Colhedora", {-20.0f, 0.95f, -50.0f})->GetComponent<PlatformComponent>();
        trailer = Held(Spawn("Carreta_Graos", {10.0f, 0.6f, -80.0f}));
        h.Step();
        // This is the second harvester's spout, so a test that reads spout->ts has to park the
        // trailer under that machine and not under the first.
        spout = second->GetComponentInChildren<HarvestDeploy>();
    }
    // A kinematic body is not moved by gravity or contacts, so the machine stays exactly where a
    // test puts it. The object needs a Rigidbody; it is returned so that the call can wrap Spawn.
    static GameObject* Held(GameObject* g)
    {
        g->GetComponent<engine::Rigidbody>()->isKinematic = true;
        return g;
    }
    // Gives the trailer's live load by reference, so tests use it both to read what has arrived
    // and to set up what the trailer already holds.
    SeedType& Load() { return *trailer->GetComponent<TrailerImplementStats>()->seedType; }
    // The mount is looked up below the given harvester, so two machines of one model yield two
    // different transforms, and comparing the platform's parent with one of them tells which
    // machine carries it.
    engine::Transform* MountOf(HarvestCutterQuorvane* m) const { return m->transform()->Find("Plataforma_Pos"); }
    /// Sets the platform down in front of a harvester, in reach of its front.
    void InFrontOf(HarvestCutterQuorvane* m)
    {
        // The offset is in the harvester's own frame, 4.2 m ahead and 0.95 m up, and the rotation
        // is copied too, so the platform lines up with the front whichever way the machine faces.
        platform->transform()->SetPosition(m->transform()->TransformPoint({0.0f, 0.95f, 4.2f}));
        platform->transform()->SetRotation(m->transform()->rotation());
    }
    /// Puts the trailer's bed under a harvester's spout.
    void TrailerUnderSpout(HarvestCutterQuorvane* m)
    {
        // The x is the spout's own and the z lies 3.7 m further along the world axis, not the
        // trailer's, so the offset fits as long as the trailer is not turned.
        Vector3 at = m->GetComponentInChildren<HarvestDeploy>()->transform()->position();
        trailer->transform()->SetPosition({at.x, 0.6f, at.z + 3.7f});
    }
    // Mounting takes two waits. The harvester must first notice the platform by itself and set
    // platformer, since the button acts on that reference; after the press the platform is
    // attached over later frames, so the parent is polled as well. The ASSERT macros need a
    // function that returns void.
    void MountOnSecond()
    {
        InFrontOf(second);
        ASSERT_GE(h.StepUntil([&] { return second->platformer.get() == platform; }, 30.0), 0) << "in range";
        second->FrontLoaderHitch();
        ASSERT_GE(h.StepUntil([&] { return platform->transform()->parent() == MountOf(second); }, 30.0), 0);
    }

    PlantManager* plants = nullptr;
    engine::Text* hintText = nullptr;
    HintLabel* hint = nullptr;
    HarvestCutterQuorvane* first = nullptr;
    HarvestCutterQuorvane* second = nullptr;
    PlatformComponent* platform = nullptr;
    GameObject* trailer = nullptr;
    HarvestDeploy* spout = nullptr;
};

TEST_F(PlatformHarvesterTest, TheButtonMountsThePlatformOnTheHarvesterThatHasItInRangeAndThePressAfterFreesIt)
{
    // With equal names, connectedToItemName reads the same for either machine. Hence the checks on
    // the parent and on the first harvester's empty platformer, which a mount chosen by name alone
    // could fail.
    ASSERT_EQ(first->gameObject()->name(), second->gameObject()->name()) << "two of one model";
    MountOnSecond();
    EXPECT_TRUE(platform->isConnected);
    EXPECT_TRUE(platform->rb->isKinematic);
    EXPECT_EQ(platform->connectedToItemName, "Colhedora_Plataforma");
    EXPECT_EQ(first->platformer.get(), nullptr);
    EXPECT_LT(Vector3::Distance(platform->transform()->position(), MountOf(second)->position()), 1e-3f);

    // Freeing is immediate: parent, flag, body and name are checked right after the press with no
    // step between, whereas mounting had to be waited for.
    second->FrontLoaderHitch();
    EXPECT_FALSE(platform->isConnected);
    EXPECT_EQ(platform->transform()->parent(), nullptr);
    EXPECT_FALSE(platform->rb->isKinematic);
    EXPECT_EQ(platform->connectedToItemName, "");
}

TEST_F(PlatformHarvesterTest, ATrailersFrontMountsThePlatformOnItsOwnPointAndAMissingPointIsLogged)
{
    GameObject* carrier = Held(Spawn("Carreta_Plataforma", {40.0f, 0.6f, -20.0f}));
    h.Step();
    // The platform is set down at the carrier's mount end, in the carrier's frame. No button is
    // pressed in this test; the touch alone has to bring the platform onto the point.
    platform->transform()->SetPosition(carrier->transform()->TransformPoint({0.0f, 1.4f, -3.7f}));
    engine::Transform* point = carrier->transform()->Find("Plataforma_Pos");
    ASSERT_GE(h.StepUntil([&] { return platform->transform()->parent() == point; }, 30.0), 0);
    EXPECT_FALSE(platform->isConnected) << "a trailer carries it; no harvester has it";
    EXPECT_EQ(platform->connectedToItemName, "Carreta_Plataforma");

    // Freed first, so that the null parent at the end shows that the failed connection attached
    // the platform to nothing.
    platform->Unmount();
    // This object has no Plataforma_Pos child. ConnectoTo gets a name rather than an object, and
    // the missing point shows up in the log some frames later, hence the wait for the message.
    GameObject* bare = GameObject::Create("Galpao");
    platform->ConnectoTo("Galpao");
    ASSERT_GE(h.StepUntil([&] { return h.LogContains("Objeto 'Plataforma_Pos' não encontrado em Galpao"); }, 30.0), 0);
    EXPECT_EQ(platform->transform()->parent(), nullptr) << "left where it was";
    (void)bare;
}

TEST_F(PlatformHarvesterTest, TheWorkControlSwitchesCollectingWithThePlatformsPointsEveryQuarterSecond)
{
    // Switched on and off again, so that the harvester is idle when the work control is pressed
    // further down; that control toggles, and a machine left on would be turned off by it.
    second->TogglePainting();
    EXPECT_TRUE(second->noozes.empty()) << "a fresh harvester switched on without a platform has no points";
    second->TogglePainting();
    MountOnSecond();
    // A plot under the cutting points, and one plant out of their reach.
    std::vector<PlantData> plot;
    // One stage 5 plant goes straight below each cutting point, so each is ripe and in reach
    // whatever the platform's geometry is. The extra plant 30 m ahead of the harvester must
    // outlast the passes.
    for (const auto& n : platform->CuttingPoints())
        plot.push_back(Plant(n->position().x, n->position().z, 5));
    const Vector3 far = second->transform()->TransformPoint({0, 0, 30});
    plot.push_back(Plant(far.x, far.z, 5));
    plants->plantDatas = plot;

    PressWork();
    EXPECT_TRUE(second->Active);
    EXPECT_TRUE(first->Active) << "one press switches every platform harvester, driven or not";
    EXPECT_EQ(second->noozes.size(), 6u);
    // Collecting runs on a timer, so the plot is emptied some frames after the press. One plant
    // left means that the six under the points are gone.
    ASSERT_GE(h.StepUntil([&] { return plants->plantDatas.size() == 1; }, 30.0), 0);
    // Six plants at the full yield make 0.72. A plant counted for two neighbouring points, or one
    // harvested in two passes, would push the stock above that.
    EXPECT_NEAR(second->productStock, 6 * 0.12f, 1e-4f);
    EXPECT_EQ(plants->plantDatas[0].plantPosition.ToVector3(), Vector3(far.x, 0, far.z));
    PressWork();
    EXPECT_FALSE(second->Active);
}

TEST_F(PlatformHarvesterTest, TheSpoutPoursTwoHundredFiftyKilogramsASecondAndShowsTheFullMarkerWhenEmpty)
{
    second->productName = "Batata";
    second->productStock = 100.0f;
    TrailerUnderSpout(second);
    // This waits for the first kilograms to arrive, so the step measured next is one in which the
    // spout is already pouring and not one in which contact is still being made.
    ASSERT_GE(h.StepUntil([&] { return Load().seedStock > 0.0f; }, 30.0), 0);
    const float before = Load().seedStock;
    h.Step();
    // The amount follows the frame time: a step of 0.02 s would move 250 * 0.02 = 5 kg.
    EXPECT_NEAR(Load().seedStock - before, 250.0f * engine::Time::deltaTime, 1e-3f);
    EXPECT_NEAR(Load().seedStock + second->productStock, 100.0f, 1e-3f) << "nothing made or lost";
    ASSERT_GE(h.StepUntil([&] { return second->productStock <= 0.0f; }, 30.0), 0);
    // The final pour is cut to what is left in the harvester, so the trailer ends at exactly the
    // 100 kg that were aboard and the stock does not go below zero unnoticed.
    EXPECT_NEAR(Load().seedStock, 100.0f, 1e-3f);
    EXPECT_EQ(ProductName(Load()), "Batata");
    // Running dry has two effects: the marker on the trailer is switched on, and the spout lets go
    // of the trailer it was filling.
    EXPECT_TRUE(trailer->GetComponent<Trailler_Quorvane>()->lock_product->activeSelf());
    EXPECT_EQ(spout->ts.get(), nullptr);
}

TEST_F(PlatformHarvesterTest, ATrailerHoldingAnotherProductIsRefusedWithTheRedHintForFiveSeconds)
{
    struct Row
    {
        const char* held;
        float kg;
        bool pours;
    };
    // The refused row comes first. In the second, "batata" against "Batata" must still pour, so
    // the names are compared without regard to case; in the third, an empty name means that the
    // trailer takes whatever product comes.
    const Row rows[] = {{"Milho", 120.5f, false}, {"batata", 40.0f, true}, {"", 0.0f, true}};
    for (const Row& r : rows)
    {
        Load().seedName = r.held;
        Load().seedStock = r.kg;
        // Emptied for each row, so that the text checked below was written during this row's own
        // contact.
        hintText->text.clear();
        second->productName = "Batata";
        second->productStock = 10.0f;
        TrailerUnderSpout(second);
        // Either outcome ends the wait. At 250 kg a second the 10 kg are gone in 0.04 s, and the
        // spout drops its trailer once empty, so waiting for ts alone could miss a row that pours.
        ASSERT_GE(h.StepUntil([&] { return spout->ts.get() != nullptr || second->productStock <= 0.0f; }, 30.0), 0);
        // A few more frames after contact give a wrong pour time to show before the amounts are
        // compared.
        h.Step(3);
        if (r.pours)
        {
            ASSERT_GE(h.StepUntil([&] { return second->productStock <= 0.0f; }, 30.0), 0) << r.held;
            EXPECT_NEAR(Load().seedStock, r.kg + 10.0f, 1e-3f) << r.held;
            continue;
        }
        // The hint writes the amount with a decimal comma, so 120.5 has to appear as 120,5.
        EXPECT_EQ(hintText->text, "<color=red>Esse Trailler já possui 120,5KG de Milho. Não pode abastecer um "
                                  "produto diferente.</color>");
        EXPECT_EQ(hint->duration, 5.0f);
        EXPECT_FLOAT_EQ(Load().seedStock, 120.5f) << "nothing moves";
        EXPECT_FLOAT_EQ(second->productStock, 10.0f);
    }
}

TEST_F(PlatformHarvesterTest, ATrailerThatLeftIsForgottenAndOneThatTouchedAnEmptySpoutIsFilledOnceThereIsStock)
{
    second->productName = "Batata";
    // Empty when the trailer arrives: the spout goes dark, but only until there is stock again.
    TrailerUnderSpout(second);
    engine::Collider* trigger = spout->GetComponent<engine::Collider>();
    // An empty spout switches its own trigger collider off, and that is what is waited for here.
    ASSERT_GE(h.StepUntil([&] { return !trigger->enabled(); }, 30.0), 0);
    // The trailer is not moved again: new stock by itself must turn the trigger back on and find
    // the trailer that is already standing there.
    second->productStock = 20.0f;
    ASSERT_GE(h.StepUntil([&] { return second->productStock <= 0.0f; }, 30.0), 0);
    EXPECT_NEAR(Load().seedStock, 20.0f, 1e-3f);
    EXPECT_FALSE(trigger->enabled()) << "empty again, dark again";

    // A trailer that drove away takes nothing more, wherever it is.
    second->productStock = 5000.0f;
    ASSERT_GE(h.StepUntil([&] { return spout->ts.get() != nullptr; }, 30.0), 0);
    trailer->transform()->SetPosition({60.0f, 0.6f, 60.0f});
    ASSERT_GE(h.StepUntil([&] { return spout->ts.get() == nullptr; }, 30.0), 0);
    // Both amounts are read after the spout has let go, because kilograms may still flow in the
    // frames before; from here on ten steps must change neither.
    const float left = second->productStock;
    const float held = Load().seedStock;
    h.Step(10);
    EXPECT_FLOAT_EQ(second->productStock, left);
    EXPECT_FLOAT_EQ(Load().seedStock, held);
}

// The default map: the platform mounted on the platform harvester, a strip of the legacy plot harvested and
// poured into the trailer, a save; the map opened again has the platform back on that harvester, the plot
// without those plants and the trailer with their yield.
TEST(PlatformHarvesterMapTest, ThePlatformItsMountThePlotAndBothLoadsSurviveASaveAndAReload)
{
    RegisterGameTypes();
    // The process id keeps test processes that run at the same time out of each other's folder,
    // and whatever an earlier run left under the same name is removed, so the map starts without a
    // save.
    const std::string folder = ::testing::TempDir() + "platform_map_" + std::to_string(::getpid());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    engine::testing::HarnessOptions options;
    options.dataDir = folder;
    // These two values outlive the block below. Its harness is destroyed at the closing brace, so
    // apart from them the second harness can learn about the first just from the files in the
    // shared folder.
    std::size_t plantsLeft = 0;
    float load = 0.0f;
    {
        engine::testing::Harness first(options);
        ASSERT_TRUE(first.LoadScene("Duver Odov"));
        // The farm manager must exist and have finished saving before anything is changed, so the
        // changes below do not fall into a save already under way.
        ASSERT_GE(first.StepUntil(
                      [] {
                          return FarmManager::instance && !FarmManager::instance->isSaving &&
                                 FindObjectOfType<HarvestCutterQuorvane>();
                      },
                      60.0),
                  0);
        auto* harvester = FindObjectOfType<HarvestCutterQuorvane>();
        auto* platform = FindObjectOfType<PlatformComponent>();
        // The reference is set by hand instead of driving the platform into range; the press then
        // takes the same path as in the game.
        harvester->platformer = platform;
        harvester->FrontLoaderHitch();
        engine::Transform* point = harvester->transform()->Find("Plataforma_Pos");
        ASSERT_GE(first.StepUntil([&] { return platform->transform()->parent() == point; }, 30.0), 0);
        const std::size_t before = PlantManager::Instance->plantDatas.size();
        ASSERT_GT(before, 100u);
        // The work control is switched on before the pass, as this is what gives the harvester the
        // platform's points, and off after it, so no timed pass can change the plot between the
        // count and the save.
        harvester->TogglePainting();
        // The cutting points over the plot's west rows.
        harvester->transform()->SetPosition({-87.5f, harvester->transform()->position().y, -45.0f});
        // One pass is called directly with no frames in between, so the result does not depend on
        // how many timed passes would have fitted.
        harvester->CollectNow();
        harvester->TogglePainting();
        plantsLeft = PlantManager::Instance->plantDatas.size();
        ASSERT_LT(plantsLeft, before);
        TrailerImplementStats* into = nullptr;
        // The trailer is picked by its guid, which is also how it is recognised after the reload.
        for (auto* t : FindObjectsOfType<TrailerImplementStats>())
            if (t->guid == "a83f0e6b-15c2-47d9-8e3a-5d2b9f6c1e70")
                into = t;
        ASSERT_TRUE(into);
        SeedType stock;
        stock.seedName = harvester->productName;
        stock.seedStock = harvester->productStock;
        // The transfer is called directly with the harvester's product and amount, so no trailer
        // has to be parked under the spout on this map.
        into->GetComponent<Trailler_Quorvane>()->TakeFrom(stock, stock.seedStock,
                                                          TransferRoutes::PlatformHarvesterToTrailer);
        load = into->seedType->seedStock;
        ASSERT_GT(load, 0.0f);
        // A known value set by hand, so that the harvester's own stock can be compared exactly
        // after the reload, apart from the trailer's load.
        harvester->productStock = 3.5f; // what is still aboard
        FarmManager::instance->SaveTerrainData();
        // The save runs over several frames. The harness must not be torn down before it is
        // through, or the second one could open a folder without the finished file.
        ASSERT_GE(first.StepUntil([] { return !FarmManager::instance->isSaving; }, 60.0), 0);
    }
    engine::testing::Harness second(options);
    ASSERT_TRUE(second.LoadScene("Duver Odov"));
    ASSERT_GE(
        second.StepUntil(
            [] { return FindObjectOfType<HarvestCutterQuorvane>() && FindObjectOfType<PlatformComponent>(); }, 60.0),
        0);
    auto* harvester = FindObjectOfType<HarvestCutterQuorvane>();
    auto* platform = FindObjectOfType<PlatformComponent>();
    engine::Transform* point = harvester->transform()->Find("Plataforma_Pos");
    // The mount is restored some frames after the objects exist, so the parent is waited for here
    // too, this time without a press.
    ASSERT_GE(second.StepUntil([&] { return platform->transform()->parent() == point; }, 60.0), 0);
    EXPECT_TRUE(platform->isConnected);
    EXPECT_EQ(harvester->platformer.get(), platform);
    EXPECT_EQ(PlantManager::Instance->plantDatas.size(), plantsLeft);
    // The load saved was above zero, so the -1 makes the comparison fail if no trailer with that
    // guid comes back.
    float reloaded = -1.0f;
    for (auto* t : FindObjectsOfType<TrailerImplementStats>())
        if (t->guid == "a83f0e6b-15c2-47d9-8e3a-5d2b9f6c1e70")
            reloaded = t->seedType->seedStock;
    EXPECT_FLOAT_EQ(reloaded, load);
    EXPECT_FLOAT_EQ(harvester->productStock, 3.5f) << "the harvester keeps what it holds";
    EXPECT_EQ(harvester->productName, "Batata");
    std::filesystem::remove_all(folder);
}
} // namespace
