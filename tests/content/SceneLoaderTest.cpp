/*
 * Checks that scene JSON becomes live objects with the right field values, references and event
 * listeners, and that bad entries are logged without stopping the load. The fixture loads the
 * Fields scene before each of its tests and keeps a pointer to the AllFields component on Holder,
 * so a test reads or fires what the load has set. The journal collects the calls that listeners
 * make and is shared, so it is cleared before it is compared. The last two tests use a Harness of
 * their own.
 */
#include <gtest/gtest.h>

#include "engine/content/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "tests/support/TestComponents.h"

using namespace engine;
using testsupport::AllFields;
using testsupport::JournalText;

namespace
{
class SceneLoaderTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Must come before the load, which looks component types up by name.
        testsupport::RegisterTestTypes();
        testsupport::ClearJournal();
        ASSERT_NE(h.LoadScene("Fields"), nullptr);
        GameObject* holder = GameObject::Find("Holder");
        ASSERT_NE(holder, nullptr);
        f = holder->GetComponent<AllFields>();
        ASSERT_NE(f, nullptr);
    }
    engine::testing::Harness h{testsupport::FixtureHarness()};
    AllFields* f = nullptr;
};
} // namespace

TEST_F(SceneLoaderTest, SetsPlainFieldsByName)
{
    EXPECT_EQ(f->i, 7);
    // Compared exactly: the 0.1 in the scene must end up as the same float as the literal.
    EXPECT_EQ(f->f, 0.1f);
    EXPECT_EQ(f->s, "Configurações");
    EXPECT_TRUE(f->b);
    EXPECT_EQ(f->mode, testsupport::Mode::Fast);
    EXPECT_EQ(f->mode2, testsupport::Mode::Turbo);
    EXPECT_EQ(f->v2, Vector2(1, 2));
    EXPECT_EQ(f->v3, Vector3(1, 2, 3));
    EXPECT_NEAR(f->q.eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(f->c.r, 1.0f);
    // An alpha of 128 out of 255 is about 0.502, not a clean half.
    EXPECT_NEAR(f->c.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(f->list, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(f->nested.name, "inner");
    EXPECT_FLOAT_EQ(f->nested.amount, 5.5f);
}

TEST_F(SceneLoaderTest, SetsPoseTagLayerAndReferences)
{
    GameObject* target = GameObject::Find("Target");
    EXPECT_EQ(target->tag, "Silo");
    EXPECT_EQ(target->layer, 8);
    EXPECT_EQ(f->transform()->position(), Vector3(1, 2, 3));
    EXPECT_NEAR(f->transform()->eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(f->target.get(), target);
    EXPECT_EQ(f->targetObject.get(), target);
    EXPECT_EQ(f->targetRecorder.get(), target->GetComponent<testsupport::Recorder>());
    // The mask has one bit per layer: layers 8 and 9 give 256 + 512 = 768.
    EXPECT_EQ(f->mask.value, (1u << 8) | (1u << 9));
}

TEST_F(SceneLoaderTest, EventListenersAreCalledInListOrderWithTheirArguments)
{
    // Drops what the load itself may have noted.
    testsupport::ClearJournal();
    f->onFire.Invoke();
    EXPECT_EQ(JournalText(), "target.Mark:first target.Mark:second target.MarkInt:42");
}

TEST_F(SceneLoaderTest, SetActiveOnAnObjectShowsAndHidesTheObjectItself)
{
    GameObject* target = GameObject::Find("Target");
    ASSERT_NE(target, nullptr);
    PersistentEvent hide, show;
    // The empty component name points the call at the object itself, with false as its fixed
    // argument.
    hide.listeners.push_back({Ref<Object>(target), "", "SetActive", Variant(false), "/Target"});
    show.listeners.push_back({Ref<Object>(target), "", "SetActive", Variant(), "/Target"});
    h.ClearLog(); // the fixture's own bad entries
    hide.Invoke();
    EXPECT_FALSE(target->activeSelf());
    show.Invoke(Variant(true)); // no fixed argument: the event's own
    EXPECT_TRUE(target->activeSelf());
    EXPECT_EQ(h.CountLog(LogKind::Warning), 0);
}

TEST_F(SceneLoaderTest, BadEntriesLogOneLineNamingFileAndFieldAndTheLoadGoesOn)
{
    // These lines were written by the load in SetUp, so the log must not be cleared before they
    // are checked.
    EXPECT_TRUE(h.LogContains("scenes/fields.json: Holder#AllFields.notAField: unknown field"));
    EXPECT_TRUE(h.LogContains("scenes/fields.json: Holder#AllFields.i2: expected a whole number"));
    EXPECT_TRUE(h.LogContains("unknown component type 'NoSuchType'"));
    EXPECT_EQ(f->i2, 3) << "a bad value keeps the default";
    // A misspelt method is named at load; the object's own SetActive is no misspelling.
    EXPECT_TRUE(h.LogContains("no method 'NoSuchMethod' on 'Target'"));
    EXPECT_FALSE(h.LogContains("no method 'SetActive'"));
    GameObject* target = GameObject::Find("Target");
    ASSERT_NE(target, nullptr);
    f->onHide.Invoke();
    EXPECT_FALSE(target->activeSelf());
}

TEST(SceneNameTest, MapNameIsFixedWhenTheSceneIsCreated)
{
    engine::testing::Harness h(testsupport::FixtureHarness());
    Scene* s = h.LoadScene("Second");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->name(), "Second");
    EXPECT_EQ(h.LoadScene("Nope"), nullptr);
    EXPECT_TRUE(h.LogContains("'Nope' is not in the scene list"));
}

TEST(ResourcesTest, RefusesPathsThatLeaveTheContentFolder)
{
    engine::testing::Harness h(testsupport::FixtureHarness());
    // A step up, an absolute path, a detour that climbs out through a folder inside, and a
    // backslash.
    const char* bad[] = {"../secret", "/etc/passwd", "templates/../../x", "a\\b"};
    for (const char* p : bad)
    {
        EXPECT_EQ(Resources::Load<Template>(p), nullptr) << p;
        EXPECT_EQ(Resources::Resolve(p, ".json"), "") << p;
    }
    // A good path loads, so the nulls above come from the refusal. A path that is allowed but has
    // no file gives null as well.
    EXPECT_NE(Resources::Load<Template>("templates/spawnable"), nullptr);
    EXPECT_EQ(Resources::Load<Template>("templates/missing"), nullptr);
}
