/*
 * Checks lookups by template name in a catalogue made of categories with priced entries. Tpl and
 * Catalogue build one in memory to test the search rules; the second test loads one from the
 * fixture content, where the entries' templates have to be resolved as well.
 */
#include "core/PackingPrefabsGame.h"

#include <gtest/gtest.h>

#include "core/CoreTypes.h"
#include "engine/testing/Harness.h"

namespace
{
std::shared_ptr<engine::Template> Tpl(const std::string& name)
{
    auto t = std::make_shared<engine::Template>();
    t->tree = {{"name", name}};
    return t;
}

// Sets two traps for the search: "Pulverizador" is listed twice, at 50 and at 70, and an entry
// with a null template stands ahead of "Grade", so a lookup has to test the pointer before it
// reads a name.
PackingPrefabsGame Catalogue()
{
    PackingPrefabsGame c;
    c.prefabTypeCategorizeds.push_back({"Vehicles/Tratores", {{Tpl("Trator"), 100}, {Tpl("Pulverizador"), 50}}});
    c.prefabTypeCategorizeds.push_back({"Implements", {{nullptr, 1}, {Tpl("Pulverizador"), 70}, {Tpl("Grade"), 20}}});
    c.prefabTypeCategorizeds.push_back({"Seed", {{Tpl("Saco de Soja"), 9}}});
    return c;
}
} // namespace

TEST(PackingPrefabsGame, LookupsTakeTheFirstMatchInCategoryOrder)
{
    const PackingPrefabsGame c = Catalogue();
    struct Case
    {
        const char* name;
        const char* category; // null: no match
        int price;
    };
    const Case cases[] = {
        {"Pulverizador", "Vehicles/Tratores", 50}, // in two categories: the earlier wins
        {"Grade", "Implements", 20},               // an entry without a template is passed over
        {"Saco de Soja", "Seed", 9},
        {"trator", nullptr, 0}, // letter case matters
        {"Colheitadeira", nullptr, 0},
        {"", nullptr, 0},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        // Both lookups must agree on each name: either both give null or both describe the same
        // entry.
        auto prefab = c.GetPrefab(k.name);
        auto stats = c.GetProductStats(k.name);
        if (!k.category)
        {
            EXPECT_EQ(prefab, nullptr);
            EXPECT_EQ(stats, nullptr);
            continue;
        }
        ASSERT_NE(prefab, nullptr);
        EXPECT_EQ(prefab->name(), k.name);
        ASSERT_NE(stats, nullptr);
        EXPECT_EQ(stats->category, k.category);
        EXPECT_EQ(stats->fipePrice, k.price);
    }
    // GetPrefab hands out the catalogue's own template, here the second entry of the first
    // category, so its callers share one object. GetProductStats builds a separate result for each
    // call.
    EXPECT_EQ(c.GetPrefab("Pulverizador"), c.prefabTypeCategorizeds[0].Prefabs[1].prefab);
    EXPECT_NE(c.GetProductStats("Trator"), c.GetProductStats("Trator")); // a new one each time
}

TEST(PackingPrefabsGame, LoadsFromTheContentFileWithItsTemplates)
{
    engine::testing::HarnessOptions o;
    o.contentDir = LAVOURA_SOURCE_DIR "/tests/fixtures/core/content";
    engine::testing::Harness h(o);
    RegisterCoreTypes();
    auto c = engine::Resources::Load<PackingPrefabsGame>("catalogue/Fixture");
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->prefabTypeCategorizeds.size(), 2u);
    auto t = c->GetPrefab("Carroça");
    // Fatal, because the lines below read through the template and the stats of the same name.
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->assetPath, "templates/Carroça");
    EXPECT_EQ(c->GetProductStats("Carroça")->fipePrice, 1500);
    // A template not in the content yet is logged and its entry stays without one.
    EXPECT_TRUE(h.LogContains("templates/Inexistente"));
    EXPECT_EQ(c->GetPrefab("Inexistente"), nullptr);
    EXPECT_EQ(c->prefabTypeCategorizeds[1].Prefabs.size(), 1u);
}
