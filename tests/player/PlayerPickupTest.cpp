/*
 * Puts boxes, a fridge, tractors and a planter in front of a simulated farmer, presses keys and
 * checks what his hand's ray acted on. Most tests follow one path: place the object, step the
 * harness, tap a key, then read the result from the pickup's held body, the toast on screen, a
 * counter or the vehicle registry. Toasts are waited out before a check on their text, since an
 * old one could pass for the new. The two derived fixtures reuse this yard and add vehicles that
 * are stepped until they have settled.
 */
#include "player/PlayerPickup.h"

#include <cmath>
#include <string>

#include "PlayerFixture.h"
#include "engine/content/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Toast.h"
#include "implements/HitchModule.h"
#include "implements/PlanterQuorvane.h"
#include "player/CallEvent.h"
#include "player/FridgeManager.h"
#include "player/TriggerHit.h"
#include "vehicles/CarCameraOrbit.h"
#include "vehicles/VehicleStats.h"
#include "vehicles/VehiclesChanger.h"
#include "world/AnimationCode.h"

using engine::GameObject;
using engine::KeyCode;
using engine::Rigidbody;
using engine::Vector3;

namespace
{
// The farmer on the flat yard looking along +z from a camera 1.7 m up; things are put in his view.
class PlayerPickupTest : public PlayerFixture
{
  protected:
    PlayerPickupTest()
    {
        // Pickables, the layer Thing uses by default, is left out of this mask, so the stats ray
        // and the hand look for different things.
        player->StatsLayer = engine::LayerMask::GetMask({"Default", "Props"}); // as on the map
        harness.StepSeconds(0.5f);                                             // on his feet
    }

    /// A box on a layer the hand reaches, straight ahead; with a mass it is a loose body.
    GameObject* Thing(const std::string& name, float ahead, float mass = 0.0f, const char* layer = "Pickables")
    {
        GameObject* g = GameObject::Create(name);
        g->layer = engine::Layers::NameToLayer(layer);
        // The 0.7 m offset is the eye height above the farmer's position, so a level gaze meets
        // the middle of the box. The box is 0.5 m deep, so its near face is 0.25 m closer than
        // ahead says: 2.0 gives 1.75 m.
        g->transform()->SetPosition(FarmerAt() + Vector3{0.0f, 0.7f, ahead});
        g->AddComponent<engine::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
        // Without a mass no Rigidbody is added, and the box is a bare collider that cannot be
        // carried.
        if (mass > 0.0f)
            g->AddComponent<Rigidbody>()->mass = mass;
        return g;
    }
    /// Waits out the toasts on screen, so the next one shows at once.
    void ClearToasts()
    {
        // Both conditions are needed: a queued toast would take the place of the one that has just
        // gone.
        harness.StepUntil([] { return engine::Toast::current().empty() && engine::Toast::pendingCount() == 0; });
    }
    // Returns the index of a new counter, not a count: the first call after a clear gives 0, the
    // next 1, and the presses are read later as *counters[index]. The listener holds its own
    // shared pointer, so the integer outlives a clear of the vector while the event still refers
    // to it.
    static int Count(engine::PersistentEvent& e)
    {
        auto n = std::make_shared<int>(0);
        e.AddListener([n](const engine::Variant&) { ++*n; });
        counters.push_back(n);
        return static_cast<int>(counters.size()) - 1;
    }
    // Static, so it outlasts a single test. An index is good only until the next clear, which is
    // why the test that counts clears it first.
    static inline std::vector<std::shared_ptr<int>> counters;
};

TEST_F(PlayerPickupTest, ThePressActsOnTheFirstMatchingKindOnlyAndALockBlocksOnlyCarrying)
{
    counters.clear();
    struct Case
    {
        const char* label;
        bool button, prop, call, body, lock;
        // what acted: button presses, prop toggled, call started, body held
        int pressed;
        bool opened;
        int called;
        bool held;
    };
    // The first four rows take away the winning component one at a time, so the next kind in the
    // order must win. A body is present in each row, which makes carrying the candidate that has
    // to lose wherever something else acts.
    for (Case c : {Case{"a switch wins over everything", true, true, true, true, false, 1, false, 0, false},
                   Case{"a prop wins over a scene event", false, true, true, true, false, 0, true, 0, false},
                   Case{"a scene event wins over carrying", false, false, true, true, false, 0, false, 1, false},
                   Case{"a loose body is carried", false, false, false, true, false, 0, false, 0, true},
                   Case{"locked: no carrying", false, false, false, true, true, 0, false, 0, false},
                   Case{"locked: switches still act", true, false, false, true, true, 1, false, 0, false}})
    {
        GameObject* g = Thing(c.label, 2.0f, c.body ? 20.0f : 0.0f);
        auto* button = c.button ? g->AddComponent<TriggerHit>() : nullptr;
        auto* prop = c.prop ? g->AddComponent<AnimationCode>() : nullptr;
        auto* call = c.call ? g->AddComponent<CallEvent>() : nullptr;
        // An index of -1 marks a case without that component. The checks below read it as zero
        // events, so they need no branch of their own.
        const int on = button ? Count(button->EventOn) : -1;
        const int started = call ? Count(call->OnStartEvent) : -1;
        // Both lock fields are written in each pass, so a locked case cannot leak into the next.
        pickup->lockPick = c.lock;
        pickup->lockTimer = c.lock ? 100.0f : 0.0f;
        harness.Step();
        Tap(KeyCode::F);
        EXPECT_EQ(on < 0 ? 0 : *counters[on], c.pressed) << c.label;
        EXPECT_EQ(prop && prop->isOpen, c.opened) << c.label;
        EXPECT_EQ(started < 0 ? 0 : *counters[started], c.called) << c.label;
        EXPECT_EQ(pickup->heldObject.get() != nullptr, c.held) << c.label;
        // Let go before the box is destroyed, so the hand does not keep a body that is about to
        // go. In the cases that carry nothing this runs with an empty hand.
        pickup->DropObject();
        pickup->lockPick = false;
        engine::Destroy(g);
        harness.Step();
    }
}

TEST_F(PlayerPickupTest, NothingWithinReachOrOnAnotherLayerIsTouched)
{
    // The near face is at 3.35 m, still beyond the hand. Its 10 kg would be light enough to carry,
    // so distance is what keeps it out.
    GameObject* far = Thing("Far", 3.6f, 10.0f);
    GameObject* prop = Thing("Prop", 2.0f, 10.0f, "Props"); // the stats ray's layer, not the hand's
    // Moved aside so that the first press tests reach alone. Later the far box is switched off and
    // this one comes back to 2 m, so the second press tests the layer alone.
    prop->transform()->SetPosition(prop->transform()->position() + Vector3{3.0f, 0.0f, 0.0f});
    ClearToasts();
    Tap(KeyCode::F);
    EXPECT_EQ(pickup->heldObject.get(), nullptr);
    // A hit on a plain box would show its name, so an empty toast means the ray met nothing.
    EXPECT_EQ(engine::Toast::current(), "");
    prop->transform()->SetPosition(FarmerAt() + Vector3{0.0f, 0.7f, 2.0f});
    far->SetActive(false);
    harness.Step();
    Tap(KeyCode::F);
    EXPECT_EQ(pickup->heldObject.get(), nullptr);
    EXPECT_EQ(engine::Toast::current(), "");
}

TEST_F(PlayerPickupTest, BodiesUpToTheWeightLimitAreCarriedHeavierOnesOnlyNamed)
{
    struct Case
    {
        float mass;
        bool held;
        float percent;
    };
    // The limit of 100 is inclusive, and the percentage is mass over limit: 20 / 100 = 0.2 and 100
    // / 100 = 1. At 100.1 the body is refused and the percentage stays 0.
    for (Case c : {Case{20.0f, true, 0.2f}, Case{100.0f, true, 1.0f}, Case{100.1f, false, 0.0f}})
    {
        // Each case expects the same text, so a toast left from the previous one would satisfy the
        // check without a new hit.
        ClearToasts();
        GameObject* g = Thing("Saco", 2.0f, c.mass);
        harness.Step();
        Tap(KeyCode::F);
        EXPECT_EQ(pickup->heldObject.get() != nullptr, c.held) << c.mass;
        EXPECT_FLOAT_EQ(pickup->weightPercent, c.percent) << c.mass;
        EXPECT_EQ(engine::Toast::current(), "hit: Saco") << c.mass;
        if (c.held)
        {
            auto* body = g->GetComponent<Rigidbody>();
            // While held, a body has no gravity and a drag of 10, and letting go must restore
            // both. Thing leaves the drag at its default, hence the 0 expected after the drop.
            EXPECT_FALSE(body->useGravity);
            EXPECT_FLOAT_EQ(body->drag, 10.0f);
            Tap(KeyCode::F); // the next press lets go
            EXPECT_EQ(pickup->heldObject.get(), nullptr);
            EXPECT_TRUE(body->useGravity);
            EXPECT_FLOAT_EQ(body->drag, 0.0f);
            EXPECT_FLOAT_EQ(pickup->weightPercent, 0.0f);
        }
        engine::Destroy(g);
        harness.Step();
    }
    // A collider without any body above it is only named.
    GameObject* wall = Thing("Parede", 2.0f);
    harness.Step();
    ClearToasts();
    Tap(KeyCode::F);
    EXPECT_EQ(pickup->heldObject.get(), nullptr);
    EXPECT_EQ(engine::Toast::current(), "hit: Parede");
    engine::Destroy(wall);
}

TEST_F(PlayerPickupTest, ACarriedBodyFollowsTheHoldPointSlowerWhenHeavyAndSlowsTheFarmer)
{
    // The three results lie on one line, from full speed when empty down to a quarter at the
    // limit. For 50 of 100: 15 * (1 - 0.75 * 0.5) = 9.375.
    EXPECT_FLOAT_EQ(PlayerPickup::CarrySpeed(15.0f, 0.0f, 100.0f), 15.0f);
    EXPECT_FLOAT_EQ(PlayerPickup::CarrySpeed(15.0f, 100.0f, 100.0f), 3.75f);
    EXPECT_FLOAT_EQ(PlayerPickup::CarrySpeed(15.0f, 50.0f, 100.0f), 9.375f);

    // Exactly at the weight limit, so this is the slowest load that can still be carried.
    GameObject* g = Thing("Saco", 2.0f, 100.0f);
    harness.Step();
    Tap(KeyCode::F);
    ASSERT_EQ(pickup->heldObject.get(), g->GetComponent<Rigidbody>());
    harness.StepSeconds(1.0f);
    EXPECT_LT(Vector3::Distance(g->transform()->position(), pickup->holdPosition->position()), 0.15f)
        << "held at the point in front of the camera, against gravity";

    // A full load walks at a quarter of the pace, the body keeping up.
    const Vector3 start = FarmerAt();
    input().InjectKey(KeyCode::W, true);
    harness.StepSeconds(2.0f);
    input().InjectKey(KeyCode::W, false);
    harness.Step();
    // 2.5 m in 2 s is 1.25 m/s, a quarter of a 5 m/s walk. The tolerance leaves room for starting
    // and stopping.
    EXPECT_NEAR(FarmerAt().z - start.z, 2.5f, 0.2f);
    EXPECT_EQ(pickup->heldObject.get(), g->GetComponent<Rigidbody>());
    // The body trails while the farmer walks, so it gets half a second to catch up before the
    // distance is measured.
    harness.StepSeconds(0.5f);
    EXPECT_LT(Vector3::Distance(g->transform()->position(), pickup->holdPosition->position()), 0.15f);
}

TEST_F(PlayerPickupTest, ABodyPulledMoreThanThreeMetresAwayFallsAndADropNeverLeavesItInTheGround)
{
    GameObject* g = Thing("Saco", 2.0f, 30.0f);
    harness.Step();
    Tap(KeyCode::F);
    ASSERT_NE(pickup->heldObject.get(), nullptr);
    auto* body = g->GetComponent<Rigidbody>();
    // Forces do not move a kinematic body, so the gap to the hold point stays open instead of
    // being closed by the pull.
    body->isKinematic = true; // wedged: it cannot follow
    // The controller is off while the transform is set by hand, as in FaceEnterPoint and LookFrom,
    // so the farmer is placed directly instead of walked there.
    cc->SetEnabled(false);
    // The hold point goes back with the farmer while the body stays, which takes the gap past 3 m.
    farmer->transform()->SetPosition(FarmerAt() + Vector3{0.0f, 0.0f, -3.5f});
    cc->SetEnabled(true);
    harness.Step(2);
    EXPECT_EQ(pickup->heldObject.get(), nullptr);
    EXPECT_TRUE(body->useGravity);
    body->isKinematic = false;

    // Let go with its centre 0.02 m above the ground: lifted to 0.05 m before gravity returns.
    engine::Destroy(g);
    GameObject* flat = GameObject::Create("Chapa");
    flat->layer = engine::Layers::NameToLayer("Pickables");
    flat->transform()->SetPosition({5.0f, 0.02f, 5.0f});
    flat->AddComponent<engine::BoxCollider>()->size = {0.3f, 0.02f, 0.3f};
    auto* low = flat->AddComponent<Rigidbody>();
    // Gravity is off as for a carried body. It keeps the plate at 0.02 m during the step below,
    // and it makes the later gravity check prove that DropObject turned it on.
    low->useGravity = false;
    harness.Step();
    // Set directly, without a ray or a key press, so that only the drop is tested.
    pickup->heldObject = low;
    pickup->DropObject();
    // Read with no step in between, so the height is what DropObject set and not the result of a
    // fall.
    EXPECT_NEAR(flat->transform()->position().y, 0.05f, 1e-4f);
    EXPECT_TRUE(low->useGravity);
    EXPECT_EQ(pickup->heldObject.get(), nullptr);
}

TEST_F(PlayerPickupTest, AFullHandOpensNoFridge)
{
    GameObject* screen = GameObject::Create("FridgeUI");
    // Starts hidden, so an active screen at the end could only mean that the fridge was opened.
    screen->SetActive(false);
    auto* fridge = GameObject::Create("Fridge")->AddComponent<FridgeManager>();
    fridge->FridgeUI = screen;
    player->nearFridge = true;
    GameObject* g = Thing("Saco", 2.0f, 10.0f);
    harness.Step();
    // Put in the hand directly, so the F press below is the first one and meets a hand that is
    // already full.
    pickup->heldObject = g->GetComponent<Rigidbody>();
    // The key is driven by hand instead of through Tap so that nearFridge can be set again before
    // the release frame. Both frames then start with the farmer marked as near.
    input().InjectKey(KeyCode::F, true);
    harness.Step();
    input().InjectKey(KeyCode::F, false);
    player->nearFridge = true;
    harness.Step();
    EXPECT_FALSE(screen->activeSelf());
}

// Two tractors on the yard and the registry. The farmer's own walk-up entry is off, so only the hand's ray
// can get him in.
class PlayerPickupEnterTest : public PlayerPickupTest
{
  protected:
    PlayerPickupEnterTest()
    {
        GameObject* camObject = GameObject::Create("CarCamera");
        camObject->AddComponent<engine::Camera>();
        auto* camera = camObject->AddComponent<CarCameraOrbit>();
        camObject->SetActive(false);
        registry = GameObject::Create("GameManager")->AddComponent<VehiclesChanger>();
        registry->characterObject = farmer;
        registry->carCamera = camera;
        float x = 0.0f;
        // Index 0 is the 4x2 and index 1 the 4x4. They stand 20 m apart, far beyond the hand's
        // reach, so a ray aimed at one does not meet the other.
        for (const char* name : {"Trator_4x2", "Trator_4x4"})
        {
            auto tpl = engine::Resources::Load<engine::Template>(std::string("templates/") + name);
            GameObject* g = engine::Instantiate(*tpl, {x, 0.0f, 0.0f}, engine::Quaternion::identity());
            x += 20.0f;
            tractors.push_back(g->GetComponent<VehicleStats>());
            registry->RegisterVehicle(tractors.back());
        }
        player->SetEnabled(false);
        harness.StepSeconds(1.0f);
    }
    /// Stands the farmer `back` metres from a tractor's enter point, level with it, looking at it.
    void FaceEnterPoint(VehicleStats* v, float back)
    {
        Vector3 point = v->enterExitPoints[0]->position();
        cc->SetEnabled(false);
        // He stands on the -x side of the point, and a yaw of 90 degrees turns his gaze from +z to
        // +x, straight at it.
        farmer->transform()->SetPositionAndRotation({point.x - back, 1.0f, point.z},
                                                    engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
        cc->SetEnabled(true);
        harness.Step();
    }
    VehiclesChanger* registry = nullptr;
    std::vector<VehicleStats*> tractors;
};

TEST_F(PlayerPickupEnterTest, TheEnterPressGetsIntoTheVehicleWhoseEnterPointTheRayMeets)
{
    // The second tractor is used, so a lookup that simply took the first registered vehicle would
    // fail.
    FaceEnterPoint(tractors[1], 1.2f);
    Tap(KeyCode::F);
    EXPECT_FALSE(registry->playerInsideVehicle) << "interact never enters";
    Tap(KeyCode::E);
    ASSERT_TRUE(registry->playerInsideVehicle);
    EXPECT_EQ(registry->_nearestVehicle.get(), tractors[1]);
    EXPECT_TRUE(harness.LogContains("Enter in vehicle: Trator_4x4"));
}

TEST_F(PlayerPickupEnterTest, AnEnterPressAtTheHullOrOutOfReachGetsIntoNothing)
{
    // The same facing as in the entering test, but 3.6 m back instead of 1.2, so only the distance
    // differs.
    FaceEnterPoint(tractors[0], 3.6f);
    Tap(KeyCode::E);
    EXPECT_FALSE(registry->playerInsideVehicle);
    // Beside the hull, ahead of the enter point: the ray meets the vehicle but not its enter point.
    cc->SetEnabled(false);
    farmer->transform()->SetPositionAndRotation(tractors[0]->transform()->TransformPoint({-2.0f, 1.0f, 1.0f}),
                                                engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
    cc->SetEnabled(true);
    harness.Step();
    Tap(KeyCode::E);
    EXPECT_FALSE(registry->playerInsideVehicle);
    // The log is searched once at the end and so covers both presses.
    EXPECT_FALSE(harness.LogContains("Enter in vehicle"));
}
// A four-wheel-drive tractor facing +z and the planter behind it, its coupling eye at the tractor's pin.
class PlayerPickupImplementTest : public PlayerPickupTest
{
  protected:
    PlayerPickupImplementTest()
    {
        auto spawn = [](const char* name, Vector3 at)
        {
            auto tpl = engine::Resources::Load<engine::Template>(std::string("templates/") + name);
            return engine::Instantiate(*tpl, at, engine::Quaternion::identity());
        };
        tractor = spawn("Trator_4x4", {0.0f, 0.5f, 10.0f});
        // 2.15 m behind the tractor's origin: 10 - 7.85.
        planter = spawn("Plantadeira_Simples", {0.0f, 0.6f, 7.85f})->GetComponent<PlanterQuorvane>();
        harness.StepSeconds(1.5f);
    }
    /// Stands the farmer at a point and turns his eyes onto a target.
    void LookFrom(Vector3 feet, Vector3 target)
    {
        cc->SetEnabled(false);
        // Measured from the eyes, 0.7 m above the given position. From (1.6, 1.0, z) to a target
        // at (0, 0.6, z), d is (-1.6, -1.1, 0): yaw -90 degrees and about 34.5 degrees of downward
        // pitch.
        Vector3 d = target - (feet + Vector3{0.0f, 0.7f, 0.0f});
        float yaw = std::atan2(d.x, d.z) * engine::Mathf::Rad2Deg;
        farmer->transform()->SetPositionAndRotation(feet, engine::Quaternion::Euler(0.0f, yaw, 0.0f));
        cc->SetEnabled(true);
        // Pitch is kept on the player, apart from the body's yaw, and is positive downwards, hence
        // the minus sign.
        player->xRotation = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * engine::Mathf::Rad2Deg;
        harness.Step(2);
    }
    GameObject* tractor = nullptr;
    PlanterQuorvane* planter = nullptr;
};

TEST_F(PlayerPickupImplementTest, TheHitchPressCouplesAndTheSamePressUncouples)
{
    const Vector3 eye = planter->transform()->position();
    LookFrom({1.6f, 1.0f, eye.z}, eye);
    ClearToasts();
    Tap(KeyCode::F);
    HitchModule* module = tractor->GetComponentInChildren<HitchModule>();
    ASSERT_NE(module, nullptr);
    // The module counts as hitched right after the press, while the planter's coupling takes
    // further frames and is waited for below.
    EXPECT_TRUE(module->isHitched);
    bool named = false; // after the tractor's own message, the coupling and the module are named
    // Toasts show one after another, so the text is looked for on each frame, for at most 600
    // frames.
    for (int frame = 0; frame < 600 && !named; ++frame, harness.Step())
        named = engine::Toast::current() == "Engate - Hitch Module";
    EXPECT_TRUE(named);
    // StepUntil gives a negative number when its condition is not met in time. Uncoupling is tried
    // only after the coupling has finished.
    ASSERT_GE(harness.StepUntil([&] { return planter->IsCoupled() && !module->isHitchingInProgress; }), 0);
    // The planter may have moved while coupling, so its position is read again before aiming.
    LookFrom({1.6f, 1.0f, planter->transform()->position().z}, planter->transform()->position());
    Tap(KeyCode::F);
    EXPECT_FALSE(module->isHitched);
    EXPECT_FALSE(planter->IsCoupled());
}

TEST_F(PlayerPickupImplementTest, TheFillPointShowsThePlantersLoadOrThatItIsEmpty)
{
    const Vector3 fill = planter->transform()->TransformPoint({0.0f, 1.0f, -2.15f});
    for (float kg : {0.0f, 12.5f})
    {
        // The name and the stock are set together: an empty planter has no seed name at all, not
        // an empty one.
        planter->Load()->seedName = kg > 0.0f ? std::optional<std::string>("Milho") : std::nullopt;
        planter->Load()->seedStock = kg;
        LookFrom({2.2f, 1.0f, fill.z}, fill);
        ClearToasts();
        Tap(KeyCode::F);
        // The weight is shown with a decimal comma, so 12.5 becomes 12,5.
        EXPECT_EQ(engine::Toast::current(),
                  kg > 0.0f ? "Cont\xEF\xBF\xBDm 12,5kg de Milho" : "Plantadeira est\xEF\xBF\xBD vazia!");
        EXPECT_EQ(pickup->heldObject.get(), nullptr);
    }
}
} // namespace
