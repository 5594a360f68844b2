/*
 * Moves boxes and trigger spheres through small scenes and checks which trigger and collision
 * callbacks they raise. Zone and Mover make the two sides of an overlap, and a Recorder on either
 * side logs its callbacks as text in the order they come. The tests change a transform or a
 * collider, step the physics and only then read the log. The last test uses raycasts instead, to
 * see when a changed shape takes effect.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"

namespace physics_test
{
/// Writes every trigger and collision callback it receives as "kind:other".
class Recorder : public Behaviour
{
    ENGINE_COMPONENT(Recorder, Behaviour)
  public:
    std::vector<std::string> events;
    float lastImpactSpeed = 0.0f;
    int Count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }

  protected:
    void OnTriggerEnter(Collider* o) override { events.push_back("enter:" + o->name()); }
    void OnTriggerStay(Collider* o) override { events.push_back("stay:" + o->name()); }
    void OnTriggerExit(Collider* o) override { events.push_back("exit:" + o->name()); }
    void OnCollisionEnter(const Collision& c) override
    {
        events.push_back("hit:" + c.collider->name());
        // Each new hit overwrites the speed, so a test should make sure there was only one before
        // reading it.
        lastImpactSpeed = c.relativeVelocity.magnitude();
        EXPECT_GT(c.contactCount(), 0);
    }
    void OnCollisionExit(const Collision& c) override { events.push_back("left:" + c.collider->name()); }
};

class ColliderTest : public PhysicsFixture
{
  protected:
    /// A trigger sphere of radius 1 at the origin with a recorder.
    Recorder* Zone(const std::string& name = "Zone", const Vector3& at = {})
    {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetPosition(at);
        auto* s = g->AddComponent<SphereCollider>();
        s->radius = 1.0f;
        s->isTrigger = true;
        return g->AddComponent<Recorder>();
    }
    /// A kinematic box moved by its transform.
    Rigidbody* Mover(const std::string& name, const Vector3& at)
    {
        Rigidbody* rb = DynamicBox(name, at, {0.5f, 0.5f, 0.5f});
        // Kinematic, so gravity and contacts leave it alone and it stays where the test puts it.
        rb->isKinematic = true;
        return rb;
    }
    // Only neighbouring repeats are merged: enter, stay, stay, exit becomes three entries, while a
    // second enter after an exit would still show up.
    static std::vector<std::string> Compact(const std::vector<std::string>& events)
    {
        // Runs of "stay" collapse to one entry, so sequences read enter, stay, exit.
        std::vector<std::string> out;
        for (const auto& e : events)
            if (out.empty() || out.back() != e)
                out.push_back(e);
        return out;
    }
};

TEST_F(ColliderTest, BodyThatEntersAndLeavesRaisesEnterStayExit)
{
    Recorder* zone = Zone();
    Rigidbody* mover = Mover("Mover", {5, 0, 0});
    Recorder* own = mover->gameObject()->AddComponent<Recorder>();
    Steps(2);
    mover->transform()->SetPosition({0.5f, 0, 0});
    Steps(5);
    mover->transform()->SetPosition({5, 0, 0});
    Steps(3);
    EXPECT_EQ(Compact(zone->events), (std::vector<std::string>{"enter:Mover", "stay:Mover", "exit:Mover"}));
    EXPECT_EQ(Compact(own->events), (std::vector<std::string>{"enter:Zone", "stay:Zone", "exit:Zone"}));
    // Compact hides how many stays there were, so the full log is counted here: five steps inside
    // must give at least three.
    EXPECT_GE(zone->Count("stay:Mover"), 3);
}

TEST_F(ColliderTest, DestroyedOrDisabledColliderRaisesExitAtOnce)
{
    for (const char* how : {"destroy", "disable", "deactivate"})
    {
        // A fresh scene for each way of removal, so the zone's log starts empty.
        harness.NewScene("Exit");
        Recorder* zone = Zone();
        Rigidbody* mover = Mover("Mover", {0.2f, 0, 0});
        // Taken while the collider is alive, to show at the end that only destroying it empties
        // the Ref; disabling and deactivating keep the object.
        Ref<Collider> handle = mover->GetComponent<Collider>();
        Steps(3);
        ASSERT_EQ(zone->Count("enter:Mover"), 1) << how;
        std::string which = how;
        if (which == "destroy")
            Destroy(mover->gameObject());
        else if (which == "disable")
            mover->GetComponent<Collider>()->SetEnabled(false);
        else
            mover->gameObject()->SetActive(false);
        Steps(1);
        EXPECT_EQ(zone->Count("exit:Mover"), 1) << how;
        EXPECT_EQ(zone->events.back(), "exit:Mover") << how;
        // Further steps must not report the same exit again.
        Steps(3);
        EXPECT_EQ(zone->Count("exit:Mover"), 1) << how;
        EXPECT_EQ(handle.get() == nullptr, which == "destroy") << how;
    }
}

TEST_F(ColliderTest, TriggersMeetTriggersAndStaticColliders)
{
    Recorder* a = Zone("A", {0, 0, 0});
    Recorder* b = Zone("B", {10, 0, 0});
    // The floor's top lies at -1.5 + 0.5 = -1, exactly where the sphere of radius 1 has its lowest
    // point, and this touch is expected to count as an overlap.
    StaticBox("Floor", {10, -1.5f, 0}, {4, 1, 4});
    Steps(2);
    EXPECT_EQ(Compact(b->events), (std::vector<std::string>{"enter:Floor", "stay:Floor"}));
    // At 1.5 the centres are closer than the two radii together (2), so A and B overlap, while the
    // floor, which begins at x = 8, is left behind.
    b->transform()->SetPosition({1.5f, 0, 0});
    Steps(2);
    EXPECT_EQ(a->Count("enter:B"), 1);
    EXPECT_EQ(b->Count("enter:A"), 1);
    EXPECT_EQ(b->Count("exit:Floor"), 1);
}

TEST_F(ColliderTest, TriggerOnABodyIgnoresThatBodyAndReportsToTheBodyObject)
{
    Ground();
    Rigidbody* cart = DynamicBox("Cart", {0, 1, 0}, {1, 1, 1});
    // The recorder sits on the cart and not on the sensor, so it logs the sensor's overlaps only
    // if they are passed to the body's object.
    Recorder* cartLog = cart->gameObject()->AddComponent<Recorder>();
    GameObject* sensor = GameObject::Create("Sensor", cart->transform());
    auto* s = sensor->AddComponent<SphereCollider>();
    s->isTrigger = true;
    s->radius = 0.8f;
    // The post's near face is at z = 0.9 - 0.15 = 0.75: inside the sensor's 0.8 but clear of the
    // cart's own box, which ends at 0.5.
    StaticBox("Post", {0, 1, 0.9f}, {0.3f, 2, 0.3f});
    Steps(3);
    EXPECT_EQ(s->attachedRigidbody(), cart);
    EXPECT_EQ(cartLog->Count("enter:Cart"), 0);
    EXPECT_EQ(cartLog->Count("enter:Post"), 1);
}

TEST_F(ColliderTest, CollisionReportsEnterWithImpactSpeedAndExit)
{
    Ground();
    Rigidbody* box = DynamicBox("Box", {0, 2.0f, 0}, {1, 1, 1});
    Recorder* log = box->gameObject()->AddComponent<Recorder>();
    Seconds(1.0f);
    ASSERT_EQ(log->Count("hit:Ground"), 1);
    // Fell about 1.5 m: about 5.4 m/s on impact.
    EXPECT_NEAR(log->lastImpactSpeed, 5.4f, 0.6f);
    // VelocityChange ignores mass, so the box leaves at 10 m/s and is still rising after half a
    // second; it cannot land again and blur the count.
    box->AddForce({0, 10, 0}, ForceMode::VelocityChange);
    Seconds(0.5f);
    EXPECT_EQ(log->Count("left:Ground"), 1);
}

TEST_F(ColliderTest, ResizedColliderTakesEffectAtTheNextStep)
{
    BoxCollider* box = StaticBox("Box", {0, 0, 0}, {1, 1, 1});
    EXPECT_TRUE(Physics::Raycast({0, 0, -5}, Vector3::forward(), 10.0f));
    box->size = {1, 1, 1};
    // Moves the shape but not the transform: the box now spans y = 4.5 to 5.5, so after the step
    // the ray at 0 misses and the one at 5 hits.
    box->center = {0, 5, 0};
    Steps(1);
    EXPECT_FALSE(Physics::Raycast({0, 0, -5}, Vector3::forward(), 10.0f));
    EXPECT_TRUE(Physics::Raycast({0, 5, -5}, Vector3::forward(), 10.0f));
}
} // namespace physics_test
