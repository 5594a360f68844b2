/*
 * Runs seed bags through physics against a real planter: pouring, refusal, and recovery after a
 * fall. Buy creates a bag through the farm and waits for its save, IntoHopper holds it in the fill
 * zone, and Steps advances one physics step per frame so that pours can be counted. Bag, planter
 * load, toasts and saved game are then compared. Toasts are shared by the whole game, so they must
 * be cleared before a test reads its own.
 */
#include "crops/SeedBag.h"

#include <fstream>

#include "../implements/PlanterFixture.h"
#include "core/GameData.h"
#include "engine/runtime/Time.h"

using engine::Vector3;

namespace
{
class SeedBagTest : public PlanterFixture
{
  protected:
    /// Bought onto the field as the store does it: a live bag with its record in the game state.
    SeedBag* Buy(const std::string& crop, float kg, Vector3 at)
    {
        StoreItem item;
        item.itemName = "Saco_Semente_" + crop;
        item.itemCategory = "Seed/Sementes";
        item.itemType = StoreItem::ItemType::Seed;
        item.seedType = std::make_shared<SeedType>();
        item.seedType->seedName = crop;
        item.seedType->seedStock = kg;
        // The counter gives each bag bought in a test its own id, so records can be told apart.
        farm->InstantiateProduct(item, at, {}, false, "saco-" + std::to_string(++bought), true);
        h.Step();
        h.StepUntil([this] { return !farm->isSaving; });
        ClearToasts(h); // the game's own "saved" message
        // Relies on the farm appending the new product, so the last loaded seed object is this
        // bag.
        return farm->seedsLoadeds.back()->GetComponent<SeedBag>();
    }
    // The offset is in the planter's own space, so the point follows the planter's position and
    // rotation.
    Vector3 Hopper() const { return planter->transform()->TransformPoint({0.0f, 1.0f, -2.15f}); }
    /// Held in the hopper's fill zone, as the farmer's hand holds it: floating, still.
    void IntoHopper(SeedBag* bag)
    {
        // Without gravity and with strong drag the bag stays where it is put; otherwise it would
        // fall out of the zone between steps.
        bag->rb->useGravity = false;
        bag->rb->drag = 10.0f;
        bag->transform()->SetPosition(Hopper());
        bag->rb->SetVelocity({});
    }
    void OutOfHopper(SeedBag* bag)
    {
        bag->transform()->SetPosition(Hopper() + Vector3{6.0f, 0.0f, 0.0f});
        // The steps let physics see the bag outside, which ends the contact before it is brought
        // back.
        h.Step(2);
    }
    /// One physics step per frame, so a frame is a pour.
    void Steps(int n) { h.Step(n, engine::Time::fixedDeltaTime); }
    int bought = 0;
    static void ClearToasts(engine::testing::Harness& harness)
    {
        // Toasts end by themselves with time, so this steps frames until none is shown and none is
        // queued.
        harness.StepUntil([] { return engine::Toast::current().empty() && engine::Toast::pendingCount() == 0; });
    }
};

TEST_F(SeedBagTest, ABagPoursAKilogramAStepUntilEmptyAndThenLeavesTheWorldAndTheSave)
{
    SeedBag* bag = Buy("Soja", 5.5f, {20.0f, 0.5f, 20.0f});
    ASSERT_NE(bag, nullptr);
    ASSERT_EQ(farm->gameData.seedsLoad.size(), 1u);
    const std::optional<std::string> guid = bag->guid;
    ASSERT_TRUE(guid.has_value());
    // The reference turns false once the object is destroyed, so it can be tested after the bag is
    // gone, when the raw pointer no longer may be used.
    engine::Ref<engine::GameObject> object = bag->gameObject();
    // Sharing ownership keeps the seed record readable after the bag itself has been destroyed.
    std::shared_ptr<SeedType> sack = bag->seedType;
    IntoHopper(bag);
    std::vector<float> left = {sack->seedStock};
    for (int i = 0; i < 20 && object && !object->destroyPending(); ++i)
    {
        Steps(1);
        // Only changes are noted, so a frame without a pour adds no entry and the list shows the
        // pours alone.
        if (left.back() != sack->seedStock)
            left.push_back(sack->seedStock);
    }
    // The last half kilogram goes in as it is: nothing is made, the bag ends at exactly zero.
    const std::vector<float> want = {5.5f, 4.5f, 3.5f, 2.5f, 1.5f, 0.5f, 0.0f};
    EXPECT_EQ(left, want);
    EXPECT_FLOAT_EQ(Load().seedStock, 5.5f);
    EXPECT_EQ(Load().seedName, "Soja") << "an empty planter takes the bag's seed";
    // The loop stops when destruction is merely pending; one more step carries it out.
    Steps(1);
    EXPECT_FALSE(object) << "the empty bag is gone from the world";
    EXPECT_TRUE(farm->gameData.seedsLoad.empty());
    EXPECT_TRUE(farm->seedsLoadeds.empty());

    farm->SaveTerrainData();
    // StepUntil gives a negative number if the condition was never met, so a save that hangs fails
    // here.
    ASSERT_GE(h.StepUntil([&] { return !farm->isSaving; }), 0);
    std::ifstream file(GameData::FilePath(farm->MapFolderName()));
    const engine::Json saved = engine::Json::parse(file);
    EXPECT_TRUE(saved["GameData"]["seedsLoad"].empty()) << "and from the save";
}

TEST_F(SeedBagTest, AnotherSeedAboveTenKilogramsIsRefusedOncePerContactAndAtOrBelowItTheBagsSeedTakesOver)
{
    struct Case
    {
        const char* held;
        float kg;
        const char* bag;
        float poured;         // after ten steps
        const char* nameThen; // the planter's seed
        const char* toast;    // shown once, or ""
    };
    // At exactly 10 kg the bag's seed takes over and the rest is kept: 10 + 10 = 20 kg of Milho.
    // At 10.5 kg nothing is poured. At 999.5 kg only half a kilogram fits below 1000. Names are
    // compared with case, so "milho" and "Milho" are different seeds.
    for (Case c : {Case{"Soja", 10.0f, "Milho", 10.0f, "Milho", ""},
                   Case{"Soja", 10.5f, "Milho", 0.0f, "Soja", "Essa plantadeira possui 10,5kg de Soja"},
                   Case{"Milho", 300.0f, "Milho", 10.0f, "Milho", ""},
                   Case{"Milho", 999.5f, "Milho", 0.5f, "Milho", "Plantadeira cheia!"},
                   Case{"milho", 40.0f, "Milho", 0.0f, "milho", "Essa plantadeira possui 40kg de milho"}})
    {
        Load().seedName = c.held;
        Load().seedStock = c.kg;
        SeedBag* bag = Buy(c.bag, 40.0f, {20.0f, 0.5f, 20.0f});
        IntoHopper(bag);
        // Eleven frames give the ten pours that the table expects.
        Steps(11);
        EXPECT_FLOAT_EQ(Load().seedStock, c.kg + c.poured) << c.held << " " << c.kg;
        EXPECT_FLOAT_EQ(bag->seedType->seedStock, 40.0f - c.poured) << c.held << " " << c.kg;
        EXPECT_EQ(Load().seedName, c.nameThen) << c.held << " " << c.kg;
        EXPECT_LE(Load().seedStock, 1000.0f) << "never past the hopper's capacity";
        EXPECT_EQ(engine::Toast::current(), c.toast) << c.held << " " << c.kg;
        EXPECT_EQ(engine::Toast::pendingCount(), 0) << "once while it stays";
        if (*c.toast)
        {
            ClearToasts(h);
            // The bag has stayed in the zone all this while, so silence here shows that the
            // message belongs to the contact, not to a timer.
            Steps(5);
            EXPECT_EQ(engine::Toast::current(), "");
            OutOfHopper(bag);
            IntoHopper(bag);
            Steps(3);
            EXPECT_EQ(engine::Toast::current(), c.toast) << "again after it left and came back";
        }
        // The record is removed while the bag still exists, since its id is read from it. Both
        // must go, or the next case would start with a full bag still in the hopper.
        farm->RemoveSeedItemById(bag->guid);
        engine::Destroy(bag->gameObject());
        h.Step();
    }
}

TEST_F(SeedBagTest, ABagThatFellOutOfTheWorldIsPutBackWhereItWasAfterThreeSeconds)
{
    SeedBag* bag = Buy("Trigo", 40.0f, {20.0f, 0.6f, 20.0f});
    // Long enough for the bag to land and for its resting place to be noted after three seconds.
    h.StepSeconds(3.5f);
    const Vector3 noted = bag->startPos;
    EXPECT_NEAR(noted.x, 20.0f, 0.05f);
    EXPECT_NEAR(noted.y, 0.35f, 0.1f) << "resting on the ground";
    bag->transform()->SetPosition({20.0f, -150.0f, 20.0f});
    bool reset = false;
    for (int frame = 0; frame < 60 * 30 && !reset; ++frame) // the 30-second check comes within 30 s
    {
        h.Step();
        // Being kinematic is the sign of a reset: the bag is frozen for a moment when it is put
        // back.
        reset = bag->rb->isKinematic;
    }
    ASSERT_TRUE(reset);
    EXPECT_NEAR(Vector3::Distance(bag->transform()->position(), noted), 0.0f, 1e-3f);
    h.StepSeconds(1.1f);
    EXPECT_FALSE(bag->rb->isKinematic) << "free again a second later";

    // A held bag (kinematic) is never moved by the check.
    bag->rb->isKinematic = true;
    bag->transform()->SetPosition({20.0f, -150.0f, 20.0f});
    // A full check period passes, so the unchanged height means the check ran and left the bag
    // alone.
    h.StepSeconds(30.0f);
    EXPECT_FLOAT_EQ(bag->transform()->position().y, -150.0f);
}
} // namespace
