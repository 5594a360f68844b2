/*
 * Checks that a trigger zone passes its contacts on to listeners, with and without a tag filter.
 * MakeRelay builds the zone and connects its events to the fixture's contacts list and stays
 * count; MakeBody adds the boxes that touch it. Tests place or move the boxes by hand, step the
 * harness and read what was recorded.
 */
#include <gtest/gtest.h>

#include "core/TriggerEvent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace
{
struct Contact
{
    std::string kind;
    std::string who;
};

class TriggerEventTest : public ::testing::Test
{
  protected:
    void SetUp() override { h.NewScene("Triggers"); }

    // Built the way a scene file is: fields first, then the object wakes.
    TriggerEvent* MakeRelay(std::vector<std::string> tags)
    {
        h.scene()->OpenBatch();
        GameObject* zone = GameObject::Create("Zone");
        auto* box = zone->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {4, 4, 4};
        auto* relay = zone->AddComponent<TriggerEvent>();
        relay->useTags = std::move(tags);
        // The bindings end with each pass of the loop, so the listener gets its own string copy of
        // kind. The event is held by pointer, so that the listener is added to the relay's own
        // event and not to a copy.
        for (auto [event, kind] :
             {std::pair{&relay->_OnTriggerEnter, "enter"}, std::pair{&relay->_OnTriggerExit, "exit"}})
            event->AddListener(
                [this, kind = std::string(kind)](const Variant& v)
                {
                    // The cast gives null for a payload that is not a collider; it is then
                    // recorded as "?" and fails the name check instead of crashing.
                    auto* c = dynamic_cast<Collider*>(v.AsObject());
                    contacts.push_back({kind, c ? c->gameObject()->name() : "?"});
                });
        relay->_OnTriggerStay.AddListener([this](const Variant&) { ++stays; });
        h.scene()->CloseBatch();
        return relay;
    }
    GameObject* MakeBody(const std::string& name, const std::string& tag, Vector3 at)
    {
        GameObject* go = GameObject::Create(name);
        go->tag = tag;
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider>();
        auto* rb = go->AddComponent<Rigidbody>();
        // With no gravity and a kinematic body, the box stays exactly where the test puts it.
        rb->useGravity = false;
        rb->isKinematic = true;
        return go;
    }

    engine::testing::Harness h;
    std::vector<Contact> contacts;
    int stays = 0;
};

TEST_F(TriggerEventTest, WithoutTagsEveryColliderIsRelayedWithItself)
{
    MakeRelay({});
    // The zone is 4 wide around the origin, so z = 20 is well outside it.
    GameObject* cow = MakeBody("Cow", "Animal", {0, 0, 20});
    h.Step(3);
    cow->transform()->SetPosition({0, 0, 0});
    h.Step(5);
    cow->transform()->SetPosition({0, 0, 20});
    h.Step(5);
    // The cow spends five steps inside, yet gives one enter and one exit; the steps between show
    // up in stays.
    ASSERT_EQ(contacts.size(), 2u);
    EXPECT_EQ(contacts[0].kind, "enter");
    EXPECT_EQ(contacts[0].who, "Cow");
    EXPECT_EQ(contacts[1].kind, "exit");
    EXPECT_GT(stays, 0);
}

TEST_F(TriggerEventTest, ATagListFiltersTheColliders)
{
    MakeRelay({"Player", "Vehicle"});
    // Both boxes start inside the zone, at x = 1 and x = -1, so only the tag can tell them apart.
    // Matching one tag of the list is enough.
    MakeBody("Cow", "Animal", {1, 0, 0});
    MakeBody("Tractor", "Vehicle", {-1, 0, 0});
    h.Step(5);
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_EQ(contacts[0].who, "Tractor");
}
} // namespace
