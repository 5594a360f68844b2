/*
 * Runs the silage manager through the life of a pile: dropped by a trailer or dumped by a loader,
 * fermented at midnight, covered, scooped and saved. A pile is a record in silageMaps, keyed by
 * its ground point, and an entry in silageVisual that ties a renderer to that record. The manager
 * works on the same map object as the farm's game data, so a save writes what the tests have done
 * to the piles. Save() followed by Build() plays a reload.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "../core/CoreFakes.h"
#include "../ui/UiFixture.h"
#include "app/GameTypes.h"
#include "core/WeatherManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/JsonText.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Toast.h"
#include "implements/SilageManager.h"

using engine::GameObject;
using engine::Vector3;

namespace
{
constexpr float kFullHeight = 1.2f; // the pile template's height scale

// A farm on flat ground (a box on the "Terrain" layer, top at y = 0) with the clock and the silage manager,
// whose pile template is a plain renderer 1.2 high. Build() makes it anew on the same data folder, as a
// reload does.
class SilageManagerTest : public UiFixture
{
  protected:
    SilageManagerTest() { Build(); }

    // The farm, the clock and the manager are replaced here, so renderers and records obtained
    // before a second call belong to the old farm and have to be looked up again.
    void Build()
    {
        farm = std::make_unique<fakes::Farm>(harness);
        RegisterGameTypes();
        GameObject* ground = GameObject::Create("Chão");
        // Has to be the layer named in SilageLayers below, or the rays that look for ground would
        // pass through this box.
        ground->layer = engine::Layers::NameToLayer("Terrain");
        // A box 1 high centred at -0.5 has its top at y = 0. Being 60 wide, it ends at 30 on
        // either side, so a drop at x = 40 finds no ground.
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->size = {60, 1, 60};
        clock = GameObject::Create("WorldManager")->AddComponent<WeatherManager>();
        // The clock stands still, so that a midnight comes when a test asks for it and not while
        // it waits for a pile or a toast.
        clock->timeMultiplier = 0.0f;

        GameObject* root = GameObject::Create("Silagens");
        silage = root->AddComponent<SilageManager>();
        GameObject* model = GameObject::Create("Modelo", root->transform());
        // The y scale stands for a full pile of 100 kg; the heights expected in the tests are
        // fractions of it.
        model->transform()->SetLocalScale({2, kFullHeight, 2});
        silage->silagePrefab = model->AddComponent<engine::MeshRenderer>();
        // The materials differ just by name, and the tests tell the stage or the tarp shown by
        // comparing these names.
        silage->SilageMaterial_Stage1 = Named("Estagio1");
        silage->SilageMaterial_Stage2 = Named("Estagio2");
        silage->SilageMaterial_Stage3 = Named("Estagio3");
        silage->LonaMaterial = Named("Lona");
        silage->SilageLayers = engine::LayerMask::GetMask({"Terrain"});
        harness.Step();
        fakes::StepUntilSaved(harness, *farm->farm); // a new map saves at once
        // Set again after the frames and the save above, so that the clock stands still when the
        // test begins, whatever they did to it.
        clock->timeMultiplier = 0.0f;
    }
    static std::shared_ptr<engine::Material> Named(const char* name)
    {
        auto m = std::make_shared<engine::Material>();
        m->name = name;
        return m;
    }
    /// Runs the clock through the next midnight.
    void NextMidnight() { fakes::NextMidnight(harness, *clock); }
    void Save()
    {
        farm->farm->SaveTerrainData();
        fakes::StepUntilSaved(harness, *farm->farm);
        clock->timeMultiplier = 0.0f;
    }
    /// A trailer's drop from 1 m over the ground; steps until its pile has risen.
    engine::Renderer* Drop(Vector3 at, float kg, const std::string& name = "Silage_Milho")
    {
        // The place given is the ground point itself. The drop starts 1 m above it for the ray to
        // travel down, and the pile is then looked up at the ground point; the result is null if
        // nothing lies there.
        silage->GenerateFillPlaneVisual(at + Vector3{0, 1, 0}, name, kg);
        harness.StepUntil([&] { return Settled(); });
        return silage->GetRendererAtPosition(at);
    }
    /// Every pile object shows its record's amount.
    bool Settled() const
    {
        // A pile of 40 kg must stand 1.2 * 40 / 100 = 0.48 high. With no piles the loop finds
        // nothing to object to, so a drop that was lost does not hold up the wait.
        for (const SilageManager::Pile& p : silage->silageVisual)
            if (std::fabs(Height(p.visual.get()) - kFullHeight * p.record->amount / 100.0f) > 1e-5f)
                return false;
        return true;
    }
    void ClearToasts()
    {
        // Waits for the queued toasts too, as one of those would otherwise move up and be read in
        // place of the toast that the next action raises.
        harness.StepUntil([] { return engine::Toast::current().empty() && engine::Toast::pendingCount() == 0; });
    }
    static float Height(const engine::Renderer* r) { return r->transform()->localScale().y; }
    static std::string MaterialName(const engine::Renderer* r) { return r->sharedMaterial()->name; }
    /// The record whose key is the ground point below a place (a ray's hit lies within a float step or so).
    SilageMap& Record(Vector3 at) const
    {
        SilageMap* found = nullptr;
        for (const auto& [key, record] : *silage->silageMaps)
            if (Vector3::Distance(key, at) < 1e-4f && !found)
                found = record.get();
        // Throwing ends the test at the failed lookup, where a null reference could not be
        // returned.
        if (!found)
            throw std::out_of_range("no pile at that point");
        return *found;
    }
    /// The silage piles as the save file holds them: key to amount.
    std::map<Vector3, float, engine::Vector3Less> SavedAmounts() const
    {
        // Reads the file itself and not the game state, so a record changed in memory but not
        // written shows up as a difference.
        std::ifstream in(fakes::Farm::File());
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        engine::Json tree;
        std::string error;
        EXPECT_TRUE(engine::JsonText::Parse(text, tree, error)) << error;
        std::map<Vector3, float, engine::Vector3Less> out;
        for (const engine::Json& e : tree["GameData"]["silageMaps"])
            out[{e["key"][0].get<float>(), e["key"][1].get<float>(), e["key"][2].get<float>()}] =
                e["value"]["amount"].get<float>();
        return out;
    }

    std::unique_ptr<fakes::Farm> farm;
    WeatherManager* clock = nullptr;
    SilageManager* silage = nullptr;
};

TEST_F(SilageManagerTest, APileFermentsOneStepEachMidnightAndShowsItsStage)
{
    engine::Renderer* pile = Drop({3, 0, 4}, 100);
    ASSERT_NE(pile, nullptr);
    EXPECT_EQ(MaterialName(pile), "Estagio1");
    // A reference to the live record, so the checks after each midnight see the new stage without
    // another lookup.
    const SilageMap& r = Record({3, 0, 4});
    EXPECT_EQ(r.fermentationStage, 0.0f);
    EXPECT_FALSE(r.isCoveredWithLiner);

    struct Step
    {
        float stage;
        const char* material;
    };
    // A midnight adds 0.1. The second material appears at 0.3 and the third at 0.5, and the
    // eleventh row repeats 1.0 to show that the stage stops there.
    const Step after[] = {{0.1f, "Estagio1"}, {0.2f, "Estagio1"}, {0.3f, "Estagio2"}, {0.4f, "Estagio2"},
                          {0.5f, "Estagio3"}, {0.6f, "Estagio3"}, {0.7f, "Estagio3"}, {0.8f, "Estagio3"},
                          {0.9f, "Estagio3"}, {1.0f, "Estagio3"}, {1.0f, "Estagio3"}};
    int midnight = 0;
    for (const Step& s : after)
    {
        NextMidnight();
        ++midnight;
        EXPECT_NEAR(r.fermentationStage, s.stage, 1e-5f) << "midnight " << midnight;
        EXPECT_EQ(MaterialName(pile), s.material) << "midnight " << midnight;
    }
    // Compared exactly: without a limit the eleventh midnight would have brought the stage to
    // about 1.1.
    EXPECT_EQ(r.fermentationStage, 1.0f) << "held at full";
    EXPECT_TRUE(harness.LogContains("Mat atualizado: Estagio3"));
}

TEST_F(SilageManagerTest, EveryPileFermentsWhereverItsObjectStands)
{
    // Pile objects are children of the manager: moving it moves every object off its key, and piles on
    // keys no object sits on exactly must still ferment.
    Drop({1, 0, 1}, 100);
    Drop({0.1f, 0, -7.3f}, 55);
    Drop({-12.7f, 0, 5.05f}, 100, "Silage_Soja");
    // From here no object stands on its record's key, so finding a record by its object's position
    // would miss them all.
    silage->transform()->SetPosition({0.37f, 0, -0.01f});
    NextMidnight();
    for (const auto& [key, record] : *silage->silageMaps)
        EXPECT_NEAR(record->fermentationStage, 0.1f, 1e-6f) << key.x << ", " << key.z;
    // Covering must reach the piles in the same way, through the link between object and record
    // and not through the place.
    silage->CoverSilageMenuToggle();
    for (const SilageManager::Pile& p : silage->silageVisual)
    {
        EXPECT_TRUE(p.record->isCoveredWithLiner);
        EXPECT_EQ(MaterialName(p.visual.get()), "Lona");
    }
}

TEST_F(SilageManagerTest, TheTarpCoversAndUncoversEveryPileWithItsToastAndPilesFermentUnderIt)
{
    engine::Renderer* a = Drop({2, 0, 2}, 100);
    engine::Renderer* b = Drop({6, 0, 2}, 30);
    ClearToasts();
    silage->CoverSilageMenuToggle();
    EXPECT_EQ(engine::Toast::current(), "As silagens foram cobertas!");
    EXPECT_TRUE(silage->covered);
    EXPECT_EQ(MaterialName(a), "Lona");
    EXPECT_EQ(MaterialName(b), "Lona");
    // Ten midnights bring the stage from 0 to full under the tarp, which passes both material
    // changes while the pile must go on showing the tarp.
    for (int i = 0; i < 10; ++i)
        NextMidnight();
    EXPECT_EQ(MaterialName(a), "Lona") << "fermenting keeps the tarp on";
    EXPECT_EQ(Record({2, 0, 2}).fermentationStage, 1.0f);

    ClearToasts();
    silage->CoverSilageMenuToggle();
    EXPECT_EQ(engine::Toast::current(), "As silagens foram descobertas!");
    EXPECT_FALSE(Record({6, 0, 2}).isCoveredWithLiner);
    // Taking the tarp off shows the stage reached meanwhile and not the one from when the pile was
    // covered.
    EXPECT_EQ(MaterialName(a), "Estagio3");
    EXPECT_EQ(MaterialName(b), "Estagio3");
}

TEST_F(SilageManagerTest, PilesComeBackFromTheSaveWithTheirAmountStageAndTarpAndKeepFermenting)
{
    Drop({1.25f, 0, 2.5f}, 100);
    Drop({-4.1f, 0, 0.3f}, 40, "Silage_Soja");
    NextMidnight();
    NextMidnight();
    NextMidnight();
    // Dropped after the three midnights, so the file holds piles at stage 0.3 and one at 0, and a
    // stage shared or reset on loading would be noticed.
    Drop({9, 0, -9}, 70);
    silage->CoverSilageMenuToggle();
    Save();

    Build(); // the map opens again from its file
    ASSERT_EQ(silage->silageMaps->size(), 3u);
    ASSERT_EQ(silage->silageVisual.size(), 3u);
    // Compares the pointers and not the contents: a copy would hold equal piles now, but later
    // changes to it would be lost to the next save.
    EXPECT_EQ(silage->silageMaps, farm->farm->gameData.silageMaps) << "the manager works on the game state's piles";
    const SilageMap& soy = Record({-4.1f, 0, 0.3f});
    EXPECT_EQ(soy.silageName, "Silage_Soja");
    EXPECT_EQ(soy.amount, 40.0f);
    EXPECT_NEAR(soy.fermentationStage, 0.3f, 1e-6f);
    EXPECT_TRUE(soy.isCoveredWithLiner);
    EXPECT_EQ(Record({9, 0, -9}).fermentationStage, 0.0f);
    for (const SilageManager::Pile& p : silage->silageVisual)
    {
        EXPECT_FLOAT_EQ(Height(p.visual.get()), kFullHeight * p.record->amount / 100.0f);
        EXPECT_EQ(p.visual->transform()->position(), p.record->worldPosition);
        EXPECT_EQ(MaterialName(p.visual.get()), "Lona");
    }
    // The toggle has to agree with the tarps that were loaded; starting at false, the first press
    // would cover piles that are covered already.
    EXPECT_TRUE(silage->covered) << "the first press after the load uncovers them";

    // One more midnight brings the older piles to 0.4 and the late one to 0.1, which is why the
    // uncovered piles below show the second and the first material.
    NextMidnight();
    ClearToasts();
    EXPECT_NEAR(Record({1.25f, 0, 2.5f}).fermentationStage, 0.4f, 1e-6f);
    EXPECT_NEAR(soy.fermentationStage, 0.4f, 1e-6f);
    EXPECT_NEAR(Record({9, 0, -9}).fermentationStage, 0.1f, 1e-6f);
    silage->CoverSilageMenuToggle();
    EXPECT_EQ(engine::Toast::current(), "As silagens foram descobertas!");
    EXPECT_EQ(MaterialName(silage->GetRendererAtPosition({9, 0, -9})), "Estagio1");
    EXPECT_EQ(MaterialName(silage->GetRendererAtPosition({1.25f, 0, 2.5f})), "Estagio2");
}

TEST_F(SilageManagerTest, TrailerDropsLieOnTheGroundBelowOrAreLost)
{
    silage->GenerateFillPlaneVisual({40, 5, 40}, "Silage_Milho", 100); // off the ground's edge
    harness.Step();
    EXPECT_TRUE(silage->silageMaps->empty());
    silage->GenerateFillPlaneVisual({0, 10.5f, 0}, "Silage_Milho", 100); // the ground lies beyond the 10 m ray
    harness.Step();
    EXPECT_TRUE(silage->silageMaps->empty());

    silage->GenerateFillPlaneVisual({5, 2, 5}, "Silage_Milho", 100);
    // No frame has passed since the drop: the record and its object exist at once, and just the
    // height lags behind.
    ASSERT_EQ(silage->silageVisual.size(), 1u);
    engine::Renderer* pile = silage->silageVisual[0].visual.get();
    EXPECT_LT(Height(pile), kFullHeight) << "a dropped pile rises over frames";
    harness.StepUntil([&] { return Settled(); });
    EXPECT_FLOAT_EQ(Height(pile), kFullHeight);
    EXPECT_LT(Vector3::Distance(pile->transform()->position(), {5, 0, 5}), 1e-4f);
    EXPECT_EQ(Record({5, 0, 5}).worldRotation, Vector3::zero());

    // Of the 150 kg, 100 fill the pile and 50 become a second one, which together with the pile at
    // (5, 0, 5) makes three. The newest is last in silageVisual.
    Drop({-5, 0, 5}, 150);
    EXPECT_EQ(Record({-5, 0, 5}).amount, 100.0f) << "a pile holds at most a full pile";
    ASSERT_EQ(silage->silageMaps->size(), 3u);
    EXPECT_EQ(silage->silageVisual.back().record->amount, 50.0f) << "the rest lies beside it";
}

TEST_F(SilageManagerTest, TwoDropsOnOnePointTopUpThatPileAndTheRestLiesBeside)
{
    const Vector3 p{2, 0, -3};
    Drop(p, 60);
    // The second drop gives 40 kg to the pile of 60 and leaves 20 over, which need a key of their
    // own, as the map cannot hold two records under one point.
    Drop(p, 60);
    ASSERT_EQ(silage->silageMaps->size(), 2u);
    EXPECT_EQ(Record(p).amount, 100.0f);
    float total = 0;
    for (const auto& [key, record] : *silage->silageMaps)
    {
        total += record->amount;
        // The spare pile must be close enough to look like the same heap and still have a distinct
        // key, and its stored position must match that key.
        EXPECT_LT(Vector3::Distance(key, p), 1e-5f) << "the rest lies a float step aside";
        EXPECT_EQ(record->worldPosition, key);
    }
    EXPECT_EQ(total, 120.0f) << "no forage is lost";

    Drop(p, 100, "Silage_Soja"); // another product never joins the pile
    EXPECT_EQ(silage->silageMaps->size(), 3u);
    EXPECT_EQ(Record(p).silageName, "Silage_Milho");
    EXPECT_TRUE(Settled());
}

TEST_F(SilageManagerTest, LoaderDumpsFillAPileToAFullOneThenStartTheNextBelowTheBucket)
{
    const Vector3 bucket{4, 1.5f, 4};
    // The bucket hangs 1.5 m up, so the ray puts the pile at (4, 0, 4). The later dumps go into
    // this current pile and start no new one.
    for (float kg : {30.0f, 30.0f, 30.0f})
        silage->AddSilageAmount("Silage_Milho", bucket, engine::Quaternion::identity(), kg);
    ASSERT_EQ(silage->silageMaps->size(), 1u);
    EXPECT_EQ(Record({4, 0, 4}).amount, 90.0f);
    // Checked without a step: a loader's dump sets the height at once, while a trailer's drop
    // rises over frames.
    EXPECT_FLOAT_EQ(Height(silage->GetRendererAtPosition({4, 0, 4})), kFullHeight * 0.9f);

    // The pile has room for 10 of the 30 kg. The other 20 start no second pile, unlike the rest of
    // a trailer's drop, as the count of one below shows.
    silage->AddSilageAmount("Silage_Milho", bucket, engine::Quaternion::identity(), 30); // cut to fit
    EXPECT_EQ(Record({4, 0, 4}).amount, 100.0f);
    EXPECT_EQ(silage->currentSilageMap, nullptr) << "a full pile stops taking dumps";

    silage->AddSilageAmount("Silage_Milho", {7, 1.5f, 4}, engine::Quaternion::identity(), 0);
    EXPECT_EQ(silage->silageMaps->size(), 1u) << "nothing dumped, nothing started";
    silage->AddSilageAmount("Silage_Milho", {7, 1.5f, 4}, engine::Quaternion::identity(), 25);
    ASSERT_EQ(silage->silageMaps->size(), 2u);
    EXPECT_EQ(Record({7, 0, 4}).amount, 25.0f);
    silage->AddSilageAmount("Silage_Milho", {7.4f, 1.5f, 4}, engine::Quaternion::identity(), 25);
    EXPECT_EQ(Record({7, 0, 4}).amount, 50.0f) << "the current pile fills wherever the bucket is";

    // Cleared so that the message looked for must come from the next call.
    harness.ClearLog();
    // The current pile still has room for 25 kg, yet nothing is added: a dump needs ground below
    // the bucket even when a pile is already being filled.
    silage->AddSilageAmount("Silage_Milho", {40, 1.5f, 4}, engine::Quaternion::identity(), 25);
    EXPECT_TRUE(harness.LogContains("AddSilageAmount: Raycast não encontrou chão para silagem na posição"));
    EXPECT_EQ(Record({7, 0, 4}).amount, 50.0f);
    EXPECT_EQ(silage->silageMaps->size(), 2u);
}

TEST_F(SilageManagerTest, ScoopingLowersThePilesSavedAmountAndAnEmptiedPileLeavesTheGame)
{
    const Vector3 p{-3, 0, -3};
    engine::Renderer* pile = Drop(p, 100);
    // The return value is what the loader really receives. The record and the object's height
    // follow at once, 100 - 40 = 60 kg and 0.72 high.
    EXPECT_EQ(silage->TakeSilageAmount(pile, 40), 40.0f);
    EXPECT_EQ(Record(p).amount, 60.0f);
    EXPECT_FLOAT_EQ(Height(pile), kFullHeight * 0.6f);
    Save();
    ASSERT_EQ(SavedAmounts().size(), 1u);
    EXPECT_EQ(SavedAmounts().begin()->second, 60.0f) << "a save after scooping keeps what is left, not the full pile";

    // Asking for 70 of the remaining 60 empties the pile, which takes both its record and its
    // object entry out, so neither lookups nor the next save find it.
    EXPECT_EQ(silage->TakeSilageAmount(pile, 70), 60.0f) << "only what is left";
    EXPECT_TRUE(silage->silageMaps->empty());
    EXPECT_TRUE(silage->silageVisual.empty());
    EXPECT_EQ(silage->GetRendererAtPosition(p), nullptr);
    EXPECT_EQ(silage->TakeSilageAmount(pile, 10), 0.0f) << "a gone pile gives nothing";

    // A new pile on the same spot is found, not the drained one.
    engine::Renderer* again = Drop(p, 50);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(silage->RecordOf(again)->amount, 50.0f);
    // Saving and rebuilding after the spot was used twice shows that the file holds the new pile
    // alone; a leftover of the emptied one would change the amount or the count.
    Save();
    Build();
    EXPECT_EQ(Record(p).amount, 50.0f) << "no silage comes back from the save twice";
    EXPECT_EQ(silage->silageMaps->size(), 1u);
}

TEST_F(SilageManagerTest, TheUnusedTiltHelpersKeepXAndZWithinFortyFiveDegrees)
{
    // Angles are first brought into the range from -180 to 180 and then limited: 300 becomes -60
    // and is cut to -45, 350 becomes -10 and stays, -200 becomes 160 and is cut to 45.
    const std::pair<float, float> angles[] = {{0, 0}, {30, 30}, {60, 45}, {300, -45}, {350, -10}, {-200, 45}};
    for (auto [in, out] : angles)
        EXPECT_FLOAT_EQ(SilageManager::AdjustAngle(in), out) << in;
    // The tilt of 80 about x is cut to 45, the 10 about z is within the limit, and the heading of
    // 120 about y has to pass through unchanged.
    const Vector3 e = SilageManager::GetLimitedGroundRotation(engine::Quaternion::Euler(80, 120, 10)).eulerAngles();
    EXPECT_NEAR(e.x, 45, 1e-3f);
    EXPECT_NEAR(e.y, 120, 1e-3f);
    EXPECT_NEAR(e.z, 10, 1e-3f);
}
} // namespace
