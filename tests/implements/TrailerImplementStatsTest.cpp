/*
 * Follows a trailer's stats from a new component, through copying to and from a TrailerLoad, to a
 * real save and restart of a map. ApplyRecord writes a record into the component and CaptureRecord
 * writes the component back into a record. The load itself is a shared SeedType, so both sides end
 * up pointing at one object. The last test runs two harnesses in turn over one data directory, and
 * the second must find what the first one saved.
 */
#include "implements/TrailerImplementStats.h"

#include <filesystem>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/GameTypes.h"
#include "core/FarmManager.h"
#include "core/SaveHooks.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"

namespace implements_test
{
namespace fs = std::filesystem;
using namespace engine;

TEST(TrailerImplementStatsTest, ANewRecordIsAnImplementOfFiveTonnesWithUnitMassScales)
{
    engine::testing::Harness harness;
    harness.NewScene("Record");
    auto* stats = GameObject::Create("Carreta")->AddComponent<TrailerImplementStats>();
    // The cast pins the number behind the enumerator as well, so moving the enumerators around
    // would fail here.
    EXPECT_EQ(static_cast<int>(stats->sellableTypes), 1);
    EXPECT_EQ(stats->maxCapacity, 5000.0f);
    EXPECT_EQ(stats->massScale, 1.0f);
    EXPECT_EQ(stats->connectedMassScale, 1.0f);
    ASSERT_NE(stats->seedType, nullptr);
    EXPECT_EQ(stats->seedType->seedStock, 0.0f);
}

TEST(TrailerImplementStatsTest, TheSellableFaceAnswersFromTheRecordAndHoursStayZero)
{
    engine::testing::Harness harness;
    harness.NewScene("Record");
    GameObject* g = GameObject::Create("Carreta");
    auto* stats = g->AddComponent<TrailerImplementStats>();
    TrailerLoad bought;
    bought.prefabName = "Carreta_Graos";
    bought.category = "Implements/Carretas";
    bought.position = {1, 2, 3};
    bought.rotation = {0, 90, 0};
    bought.isOwned = false;
    bought.Guid = "g-1";
    bought.seedType = std::make_shared<SeedType>();
    // A value other than zero goes in first, so the 0 read through the face below cannot be this
    // stored number passing through.
    stats->workedHours = 7;
    stats->ApplyRecord(bought, SpawnReason::Bought);
    const ISellable& face = *stats;
    EXPECT_EQ(face.GetSellableTypes(), SellableTypes::Implement);
    EXPECT_EQ(face.Guid(), "g-1");
    EXPECT_EQ(face.ProductName(), "Carreta_Graos");
    EXPECT_EQ(face.WorkedHours(), 0.0f);
    EXPECT_EQ(face.Category(), "Implements/Carretas");
    EXPECT_EQ(face.SellableObject(), g);
    EXPECT_EQ(stats->position, Vector3(1, 2, 3));
    EXPECT_FALSE(stats->isOwned);
    // Compares the pointers, not the contents: a change to the live load is at once a change to
    // the record.
    EXPECT_EQ(stats->seedType, bought.seedType) << "the live load is the record's own";

    TrailerLoad loaded;
    loaded.prefabName = "Carreta_Graos";
    loaded.damage = 0.4f;
    loaded.isOwned = true;
    loaded.Guid = "g-2";
    loaded.seedType = std::make_shared<SeedType>(SeedType{"Soja", 1500.0f, 80.0f});
    // The second record goes onto the same component, so damage, guid, ownership and load must all
    // replace what the bought one left.
    stats->ApplyRecord(loaded, SpawnReason::Loaded);
    EXPECT_EQ(stats->damage, 0.4f);
    EXPECT_EQ(stats->guid, "g-2");
    EXPECT_TRUE(stats->isOwned);
    EXPECT_EQ(stats->seedType->seedName, "Soja");
    EXPECT_EQ(stats->WorkedHours(), 0.0f);

    TrailerLoad captured;
    stats->damage = 0.5f;
    stats->CaptureRecord(captured);
    EXPECT_EQ(captured.damage, 0.5f);
    // Capturing shares the load too, while damage is a plain number copied at the moment of the
    // call.
    EXPECT_EQ(captured.seedType, stats->seedType);
}

// The default map's trailer: its load and damage go into the game-state file and come back on the next start.
TEST(TrailerImplementStatsTest, TheMapsTrailerKeepsItsLoadAndDamageThroughASaveAndAStart)
{
    // The process id keeps test runs that go on at the same time out of each other's files.
    const fs::path dir = fs::temp_directory_path() / ("lavoura-trailer-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    // The hooks sit behind a static accessor and outlive a harness, so a fresh set replaces
    // whatever an earlier test left.
    SaveHooks::Get() = SaveHooks{};
    RegisterGameTypes();
    engine::testing::HarnessOptions options;
    options.dataDir = dir.string();
    std::string guid;
    // Searches by object name and skips empty references; null means no such trailer. The pointer
    // belongs to the running harness, so each start has to look it up again.
    auto findTrailer = [](FarmManager& fm) -> TrailerImplementStats*
    {
        for (const Ref<GameObject>& g : fm.trailerImplementStats)
            if (g && g->name() == "Carreta_Graos")
                return g->GetComponent<TrailerImplementStats>();
        return nullptr;
    };
    {
        engine::testing::Harness h(options);
        ASSERT_NE(h.LoadScene("Duver Odov"), nullptr);
        h.Step();
        FarmManager& fm = *FarmManager::instance;
        // A save may already be running after the first step. It has to end before the values are
        // changed, so that the save requested below is the one that holds them.
        ASSERT_GE(h.StepUntil([&] { return !fm.isSaving; }), 0);
        TrailerImplementStats* trailer = findTrailer(fm);
        ASSERT_NE(trailer, nullptr);
        EXPECT_EQ(trailer->prefabName, "Carreta_Graos");
        EXPECT_TRUE(trailer->isOwned);
        // Copied out because the trailer goes away with its harness at the end of this block.
        guid = trailer->guid;
        EXPECT_FALSE(guid.empty());
        trailer->seedType->seedName = "Milho";
        trailer->seedType->seedStock = 3210.0f;
        trailer->seedType->grainQuality = 90.0f;
        trailer->damage = 0.25f;
        fm.SaveTerrainData();
        // Saving goes on over several frames; closing the harness before isSaving drops could cut
        // it short.
        ASSERT_GE(h.StepUntil([&] { return !fm.isSaving; }), 0);
    }
    {
        engine::testing::Harness h(options);
        ASSERT_NE(h.LoadScene("Duver Odov"), nullptr);
        h.Step();
        FarmManager& fm = *FarmManager::instance;
        TrailerImplementStats* trailer = findTrailer(fm);
        ASSERT_NE(trailer, nullptr);
        EXPECT_EQ(trailer->guid, guid);
        EXPECT_EQ(trailer->seedType->seedName, "Milho");
        EXPECT_EQ(trailer->seedType->seedStock, 3210.0f);
        EXPECT_EQ(trailer->seedType->grainQuality, 90.0f);
        EXPECT_EQ(trailer->damage, 0.25f);
        EXPECT_EQ(trailer->WorkedHours(), 0.0f);
    }
    fs::remove_all(dir);
}
} // namespace implements_test
