/*
 * Pins down the order and timing of component messages from loading or creating objects to
 * destroying them, along with object copies, handles and active state. Recorders write each
 * message to a shared journal, which tests clear at the point they start to measure from.
 * Creation, activation and deactivation are checked straight after the call, while Start, Update
 * and destruction need a step. Many steps use 0.01 s so that no fixed update mixes into the
 * expected text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/content/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "tests/support/TestComponents.h"

using namespace engine;
using testsupport::JournalText;
using testsupport::Recorder;

namespace
{
class LifecycleTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        testsupport::RegisterTestTypes();
        testsupport::ClearJournal();
    }
    engine::testing::Harness h{testsupport::FixtureHarness()};
};
} // namespace

TEST_F(LifecycleTest, SceneLoadWakesAllThenEnablesActiveThenStartsBeforeFirstUpdate)
{
    ASSERT_NE(h.LoadScene("Order"), nullptr);
    // Every object is created (Awake) before any is enabled; the inactive B wakes but is not enabled.
    EXPECT_EQ(JournalText(), "A.Awake B.Awake C.Awake C1.Awake A.OnEnable C.OnEnable C1.OnEnable");
    testsupport::ClearJournal();
    h.Step(1, 0.01f); // shorter than a fixed step: no FixedUpdate this frame
    EXPECT_EQ(JournalText(), "A.Start:0 C.Start:0 C1.Start:0 A.Update C.Update C1.Update A.LateUpdate C.LateUpdate "
                             "C1.LateUpdate A.OnGUI C.OnGUI C1.OnGUI");
}

TEST_F(LifecycleTest, InstantiateWakesAndEnablesInsideTheCallAndDefersStart)
{
    h.NewScene();
    auto tpl = Resources::Load<Template>("templates/spawnable");
    ASSERT_TRUE(tpl);
    GameObject* copy = Instantiate(*tpl, {5, 0, 0}, Quaternion::identity());
    ASSERT_NE(copy, nullptr);
    // No step has run, so all four messages came from inside Instantiate, and Start is not among
    // them. Both objects wake before either is enabled.
    EXPECT_EQ(JournalText(), "T.Awake W.Awake T.OnEnable W.OnEnable");
    // The spawner writes a field at once; Start sees it.
    copy->GetComponent<Recorder>()->value = 99;
    EXPECT_EQ(copy->name(), "Spawnable");
    EXPECT_EQ(copy->tag, "Food");
    EXPECT_EQ(copy->transform()->position(), Vector3(5, 0, 0));
    // A reference inside a template points into the copy.
    Recorder* root = copy->GetComponent<Recorder>();
    // ASSERT rather than EXPECT, because the next lines dereference the peer.
    ASSERT_TRUE(root->peer);
    EXPECT_EQ(root->peer->transform()->parent(), copy->transform());
    // The child keeps its offset from the root: one unit along x from a copy placed at 5 gives 6.
    EXPECT_EQ(root->peer->transform()->position(), Vector3(6, 0, 0));
    testsupport::ClearJournal();
    h.Step(1, 0.01f);
    EXPECT_EQ(JournalText("T.Start"), "T.Start:99");
}

TEST_F(LifecycleTest, CopyOfLiveObjectKeepsFieldsAndInternalReferences)
{
    h.NewScene();
    auto tpl = Resources::Load<Template>("templates/spawnable");
    GameObject* a = Instantiate(*tpl, Vector3::zero(), Quaternion::identity());
    // Changed on the live object after it was made, so the 5 found in the second copy can only
    // come from the object and not from the template.
    a->GetComponent<Recorder>()->value = 5;
    GameObject* b = Instantiate(a, {0, 0, 10}, Quaternion::identity());
    ASSERT_NE(b, a);
    EXPECT_EQ(b->GetComponent<Recorder>()->value, 5);
    // The peer must hang under b. A reference copied as it stands would still point to the child
    // of a.
    EXPECT_EQ(b->GetComponent<Recorder>()->peer->transform()->parent(), b->transform());
}

TEST_F(LifecycleTest, HandlesReadNullOnlyAfterTheEndOfTheFrame)
{
    h.NewScene();
    GameObject* g = GameObject::Create("Doomed");
    auto* r = g->AddComponent<Recorder>();
    GameObject* child = GameObject::Create("Child", g->transform());
    // Refs are taken on the object, its component and its child, since destroying the parent must
    // clear all three.
    Ref<GameObject> gRef = g;
    Ref<Recorder> rRef = r;
    Ref<GameObject> childRef = child;
    Destroy(g);
    EXPECT_TRUE(gRef) << "destroy waits for the end of the frame";
    // The end of this frame carries out the destruction, after which the raw pointers g, r and
    // child dangle and only the Refs may be asked.
    h.Step();
    EXPECT_FALSE(gRef);
    EXPECT_FALSE(rRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(GameObject::Find("Doomed"), nullptr);
}

TEST_F(LifecycleTest, DestroyingAComponentRunsDisableThenDestroyAndKeepsTheObject)
{
    h.NewScene();
    GameObject* g = GameObject::Create("Keeper");
    auto* r = g->AddComponent<Recorder>();
    r->label = "R";
    h.Step();
    testsupport::ClearJournal();
    Destroy(r);
    h.Step(1, 0.01f);
    // Searched as a part of the journal, because the component may still have received other
    // messages in the frame that ends with its destruction.
    EXPECT_NE(JournalText().find("R.OnDisable R.OnDestroy"), std::string::npos);
    EXPECT_EQ(g->GetComponent<Recorder>(), nullptr);
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
}

TEST_F(LifecycleTest, ManagerInstanceIsClearedWithItsOwnerAndNothingSurvivesASceneChange)
{
    h.NewScene("First");
    // A manager sets its static instance in Awake, which runs at creation even on an inactive object.
    GameObject* m = GameObject::Create("Manager");
    m->SetActive(false);
    auto made = std::make_unique<Recorder>();
    // The label is set before the component is attached, because Awake runs during the attach and
    // would otherwise see the default one.
    made->label = "manager";
    m->AddComponentOwned(std::move(made));
    ASSERT_TRUE(Recorder::Instance);
    // A Ref can be tested after the scene is gone; the raw pointer m cannot.
    Ref<GameObject> kept = m;
    h.runtime().scenes().LoadScene("Second");
    EXPECT_TRUE(kept) << "the change happens at the end of the frame";
    h.Step();
    EXPECT_FALSE(kept);
    EXPECT_FALSE(Recorder::Instance);
    EXPECT_EQ(h.scene()->name(), "Second");
    // The test creates no object of this name, so finding it shows that the second scene's own
    // content was loaded.
    EXPECT_NE(GameObject::Find("Only"), nullptr);
}

TEST_F(LifecycleTest, DeactivationDisablesChildrenAndReactivationDoesNotStartTwice)
{
    h.NewScene();
    GameObject* parent = GameObject::Create("P");
    parent->AddComponent<Recorder>()->label = "P";
    GameObject* child = GameObject::Create("K", parent->transform());
    child->AddComponent<Recorder>()->label = "K";
    // Lets both components get their Start, so that a second one after reactivation would stand
    // out.
    h.Step(1, 0.01f);
    testsupport::ClearJournal();
    parent->SetActive(false);
    EXPECT_EQ(JournalText(), "P.OnDisable K.OnDisable");
    EXPECT_FALSE(child->activeInHierarchy());
    // Deactivating the parent leaves the child's own flag on, which is why the child comes back
    // when the parent does.
    EXPECT_TRUE(child->activeSelf());
    testsupport::ClearJournal();
    parent->SetActive(true);
    h.Step(1, 0.01f);
    EXPECT_EQ(JournalText("P.").find("Start"), std::string::npos);
    EXPECT_NE(JournalText().find("OnEnable"), std::string::npos);
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdateAndStartWaitsForItsFirstEnable)
{
    h.NewScene();
    GameObject* g = GameObject::Create("G");
    auto* r = g->AddComponent<Recorder>();
    r->label = "R";
    r->SetEnabled(false);
    // Disabled before its first frame, the component still has its Start pending, and three frames
    // pass without using it up.
    h.Step(3, 0.01f);
    EXPECT_EQ(JournalText("R.Start"), "");
    EXPECT_EQ(JournalText("R.Update"), "");
    r->SetEnabled(true);
    h.Step(1, 0.01f);
    EXPECT_EQ(JournalText("R.Start"), "R.Start:0");
    // Start and the first Update arrive in the same frame, once each.
    EXPECT_EQ(JournalText("R.Update"), "R.Update");
}

namespace
{
// Turns its target on and off in its own Update.
class Switcher : public Behaviour
{
    ENGINE_COMPONENT(Switcher, engine::Behaviour)
  public:
    // Set this before the first frame, since Update dereferences it.
    GameObject* target = nullptr;

  protected:
    // Flips the target's own flag once a frame: off in the first, on in the second.
    void Update() override { target->SetActive(!target->activeSelf()); }
};
} // namespace

TEST_F(LifecycleTest, ActiveInHierarchyFollowsEveryFlagAndParentChange)
{
    h.NewScene();
    GameObject* root = GameObject::Create("Root");
    GameObject* mid = GameObject::Create("Mid", root->transform());
    GameObject* leaf = GameObject::Create("Leaf", mid->transform());
    GameObject* other = GameObject::Create("Other");
    GameObject* late = nullptr;
    // Gives one character per object: 1 for active in the hierarchy, 0 for inactive, and a dash
    // while late has not been created. It captures by reference so that late is picked up once a
    // step assigns it.
    auto states = [&]
    {
        std::string s;
        for (GameObject* g : {root, mid, leaf, other, late})
            s += g ? (g->activeInHierarchy() ? '1' : '0') : '-';
        return s;
    };
    struct Step
    {
        const char* what;
        std::function<void()> act;
        const char* states; // root, mid, leaf, other, late
    };
    // The rows build on one another and cannot be reordered or run alone. With mid off, leaf reads
    // 0 though its own flag is on; moved under other it reads 1, and back under mid it reads 0
    // again until mid is turned on. In the last row leaf is at the top, so it stays 1 while root
    // keeps mid at 0.
    const Step steps[] = {
        {"as built", [] {}, "1111-"},
        {"mid off", [&] { mid->SetActive(false); }, "1001-"},
        {"leaf moved under other", [&] { leaf->transform()->SetParent(other->transform()); }, "1011-"},
        {"other off", [&] { other->SetActive(false); }, "1000-"},
        {"made under inactive other", [&] { late = GameObject::Create("Late", other->transform()); }, "10000"},
        {"leaf back under inactive mid", [&] { leaf->transform()->SetParent(mid->transform()); }, "10000"},
        {"mid on", [&] { mid->SetActive(true); }, "11100"},
        {"root off", [&] { root->SetActive(false); }, "00000"},
        {"leaf taken to the top", [&] { leaf->transform()->SetParent(nullptr); }, "00100"},
        {"other on", [&] { other->SetActive(true); }, "00111"},
    };
    for (const Step& s : steps)
    {
        s.act();
        EXPECT_EQ(states(), s.states) << s.what;
    }
}

TEST_F(LifecycleTest, AnObjectTurnedOffEarlierInAPassMissesThatPass)
{
    h.NewScene();
    GameObject* parent = GameObject::Create("P");
    GameObject* switcher = GameObject::Create("S");
    GameObject* child = GameObject::Create("K", parent->transform()); // listed after the switcher
    child->AddComponent<Recorder>()->label = "K";
    // The target is P, not K, so K is affected only through its parent.
    switcher->AddComponent<Switcher>()->target = parent;
    h.Step(1, 0.01f); // the switcher turns P off before K's Update
    EXPECT_EQ(JournalText("K.Update"), "");
    EXPECT_FALSE(child->activeInHierarchy());
    h.Step(1, 0.01f); // and on again
    // The journal was not cleared in between, so a single entry counts for both frames: none in
    // the first and one in the second, where P was back on before K's turn.
    EXPECT_EQ(JournalText("K.Update"), "K.Update");
}
