/*
 * Checks how objects and components are found by tag, type, name, path and position in the
 * hierarchy. SetUp builds one small tree for all tests: Farm holds Silo and an inactive Hidden,
 * Silo holds Leaf, and a separate SILO stands at the top. Results depend on creation order, so
 * objects added to SetUp or moved within it change the expected values.
 */
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "tests/support/TestComponents.h"

using namespace engine;
using testsupport::Recorder;

namespace
{
class LookupTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        testsupport::RegisterTestTypes();
        h.NewScene();
        root = GameObject::Create("Farm");
        silo = GameObject::Create("Silo", root->transform());
        silo->tag = "Silo";
        silo->AddComponent<Recorder>()->label = "silo";
        hidden = GameObject::Create("Hidden", root->transform());
        hidden->AddComponent<Recorder>()->label = "hidden";
        hidden->SetActive(false);
        leaf = GameObject::Create("Leaf", silo->transform());
        // Differs from the first silo only by case and shares its tag, so a lookup matching both
        // shows which one wins.
        later = GameObject::Create("SILO", nullptr);
        later->tag = "Silo";
        later->AddComponent<Recorder>()->label = "later";
    }
    // Called while the fixture's members are still being initialised, before h exists, so it must
    // not read any of them.
    engine::testing::HarnessOptions Opts()
    {
        engine::testing::HarnessOptions o;
        o.installPlatform = false;
        return o;
    }
    engine::testing::Harness h{Opts()};
    GameObject* root = nullptr;
    GameObject* silo = nullptr;
    GameObject* hidden = nullptr;
    GameObject* leaf = nullptr;
    GameObject* later = nullptr;
};
} // namespace

TEST_F(LookupTest, ByTagFindsActiveObjectsInListingOrder)
{
    EXPECT_EQ(GameObject::FindWithTag("Silo"), silo);
    auto all = GameObject::FindGameObjectsWithTag("Silo");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], silo);
    EXPECT_EQ(all[1], later);
    EXPECT_EQ(GameObject::FindWithTag("Nobody"), nullptr);
}

TEST_F(LookupTest, ByTypeSkipsInactiveUnlessAsked)
{
    auto active = FindObjectsOfType<Recorder>();
    ASSERT_EQ(active.size(), 2u);
    EXPECT_EQ(active[0]->label, "silo");
    EXPECT_EQ(active[1]->label, "later");
    // Passing true adds the inactive Hidden to the two active recorders.
    EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 3u);
    hidden->SetActive(false);
    Recorder* first = FindObjectOfType<Recorder>(true);
    EXPECT_EQ(first->label, "silo");
}

TEST_F(LookupTest, UpTheParentsAndInTheChildren)
{
    // Leaf has no Recorder of its own, so the search climbs to Silo.
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>()->label, "silo");
    EXPECT_EQ(root->GetComponentInChildren<Recorder>()->label, "silo");
    // SILO lies outside Farm and is not counted; Hidden counts only when inactive objects are
    // included.
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 2u);
    EXPECT_EQ(root->transform()->Find("Silo/Leaf"), leaf->transform());
}

TEST_F(LookupTest, ByNameIgnoringCaseAndByPath)
{
    // Both Silo and SILO match when case is ignored, and the one created first is returned.
    EXPECT_EQ(h.scene()->FindIgnoreCase("silo"), silo);
    EXPECT_EQ(h.scene()->FindIgnoreCase("hidden"), nullptr);
    EXPECT_EQ(h.scene()->FindIgnoreCase("hidden", true), hidden);
    EXPECT_EQ(GameObject::Find("Farm/Silo/Leaf"), leaf);
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
}

TEST_F(LookupTest, ListingOrderIsSceneOrderThenSpawnOrder)
{
    GameObject* spawned = GameObject::Create("Spawned", root->transform());
    const auto& all = h.scene()->objects();
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all.front(), root);
    // Spawned is a child of the first object yet comes last: the list follows creation, not the
    // tree. SetUp made five objects, and this is the sixth.
    EXPECT_EQ(all.back(), spawned);
    for (std::size_t i = 1; i < all.size(); ++i)
        EXPECT_LT(all[i - 1]->sequence(), all[i]->sequence());
}

TEST_F(LookupTest, ReparentingKeepsWorldPose)
{
    silo->transform()->SetPosition({10, 0, 0});
    later->transform()->SetPosition({0, 0, 5});
    later->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    // Leaf stands at (10, 0, 0) through Silo. The new parent is moved and turned by 90 degrees, so
    // leaf's local values must be recomputed for it to stay there.
    leaf->transform()->SetParent(later->transform());
    Vector3 p = leaf->transform()->position();
    EXPECT_NEAR(p.x, 10.0f, 1e-4f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
    // Component searches follow the new parent at once, without a step.
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>()->label, "later");
}
