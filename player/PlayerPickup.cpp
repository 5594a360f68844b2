/*
 * Turns two input flags, polled in Update, into rays from the camera and hands each hit to a
 * handler chosen by component or tag. Carrying runs separately in the physics step: PickUp stores
 * the body in heldObject, and FixedUpdate steers it toward holdPosition until DropObject clears
 * it. A manual sprayer is held another way, parented to the hand with its body destroyed and its
 * colliders off, and the flag for it lives on the PlayerController. Start has to find that
 * controller before a sprayer can be taken or released.
 */
#include "player/PlayerPickup.h"

#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "engine/text/Format.h"
#include "engine/ui/Toast.h"
#include "implements/HitchModule.h"
#include "implements/HitchPoints.h"
#include "implements/PlanterQuorvane.h"
#include "implements/Sprayers.h"
#include "player/CallEvent.h"
#include "player/PlayerController.h"
#include "player/TriggerHit.h"
#include "vehicles/InputVehicles.h"
#include "vehicles/VehicleStats.h"
#include "vehicles/VehiclesChanger.h"
#include "world/AnimationCode.h"

using namespace engine;

void PlayerPickup::Reflect(TypeInfo<PlayerPickup>& type)
{
    type.Field("playerCamera", &PlayerPickup::playerCamera)
        .Field("holdPosition", &PlayerPickup::holdPosition)
        .Field("pickupRange", &PlayerPickup::pickupRange)
        .Field("moveSpeed", &PlayerPickup::moveSpeed)
        .Field("pickupLayer", &PlayerPickup::pickupLayer)
        .Field("maxWeight", &PlayerPickup::maxWeight)
        .Method("LockPick", &PlayerPickup::LockPick)
        .Method("DropObject", &PlayerPickup::DropObject);
}

float PlayerPickup::CarrySpeed(float moveSpeed, float mass, float maxWeight)
{
    // The load is the share of the weight limit in use, and a limit of zero or less counts as full
    // load, which also avoids dividing by zero. With moveSpeed 15 and a limit of 100, a mass of 50
    // gives a load of 0.5 and a speed of 15 - 11.25 * 0.5 = 9.375.
    const float load = maxWeight > 0.0f ? Mathf::Clamp01(mass / maxWeight) : 1.0f;
    return moveSpeed + (0.25f * moveSpeed - moveSpeed) * load;
}

void PlayerPickup::LockPick(float duration)
{
    // A second call replaces the time left instead of adding to it. The lock stops new carries
    // only; a body already in the hand stays there.
    lockPick = true;
    lockTimer = duration;
}

void PlayerPickup::Start() { controller = GetComponent<PlayerController>(); }

void PlayerPickup::Update()
{
    // Counted down before the hub is looked up, so the lock still runs out while there is no
    // InputVehicles instance.
    if (lockPick)
    {
        lockTimer -= Time::deltaTime;
        if (lockTimer <= 0.0f)
            lockPick = false;
    }
    InputVehicles* hub = InputVehicles::Instance.get();
    if (!hub)
        return;
    if (hub->interact)
    {
        // A full hand only lets go; it never reaches for something else on the same press.
        if (heldObject)
            DropObject();
        else if (controller && controller->holdManualImplement)
            ReleaseSprayer();
        else
            TryPickupObject(false);
    }
    // Tested apart from interact, so a vehicle can be entered with something in the hand, and both
    // flags in one frame cast two rays.
    if (hub->enterExitVehicle)
        TryPickupObject(true);
}

void PlayerPickup::TryPickupObject(bool EnterExitVehicle)
{
    Camera* cam = playerCamera.get();
    Transform* view = cam ? cam->transform() : transform();
    RayHit hit;
    if (!Physics::Raycast(view->position(), view->forward().normalized(), hit, pickupRange, pickupLayer))
        return;
    if (EnterExitVehicle)
        EnterByPoint(hit);
    else
        Interact(hit);
}

void PlayerPickup::EnterByPoint(const RayHit& hit)
{
    if (!hit.collider || !hit.collider->CompareTag("EnterExitPoint") || !hit.transform)
        return;
    // The tagged collider may sit on a child of the vehicle, so the search climbs through its
    // parents.
    VehicleStats* vehicle = hit.transform->GetComponentInParent<VehicleStats>();
    VehiclesChanger* registry = VehiclesChanger::Instance.get();
    if (!vehicle || !registry)
        return;
    registry->EnterVehicle(vehicle);
    Log::Info("Enter in vehicle: " + vehicle->gameObject()->name());
}

void PlayerPickup::Interact(const RayHit& hit)
{
    Collider* collider = hit.collider;
    if (!collider)
        return;
    // The order of the cases is their priority: the first match handles the press and returns. A
    // TriggerHit on a collider tagged "Hitch" is pressed and couples nothing.
    if (auto* button = collider->GetComponent<TriggerHit>())
    {
        button->Press();
        return;
    }
    if (collider->CompareTag("Hitch"))
    {
        // The coupling belongs to the implement's root; its module is the tractor whose trigger found it.
        HitchPoints* points = collider->GetComponentInParent<HitchPoints>();
        if (HitchModule* module = points ? points->root.get() : nullptr)
        {
            module->AutoAttachDetach();
            Toast::Show(collider->gameObject()->name() + " - " + module->gameObject()->name());
        }
        // Returns even when no module was found, so a hitch never falls through to being carried.
        return;
    }
    if (auto* prop = collider->GetComponent<AnimationCode>())
    {
        prop->AnimationPlay();
        return;
    }
    if (collider->CompareTag("ManualSpray"))
    {
        Transform* at = hit.transform ? hit.transform : collider->transform();
        if (ManualSpray* sprayer = at->GetComponentInParent<ManualSpray>(true))
            TakeSprayer(*sprayer);
        return;
    }
    if (collider->CompareTag("PlanterFill"))
    {
        ShowPlanterLoad(hit);
        return;
    }
    if (hit.transform)
        if (auto* call = hit.transform->GetComponent<CallEvent>())
        {
            call->SendCallEvent();
            return;
        }
    // Checked this late so that the lock blocks carrying but leaves the switches, hitches and
    // other cases above usable.
    if (lockPick)
        return;
    PickUp(hit);
}

void PlayerPickup::TakeSprayer(ManualSpray& sprayer)
{
    PlayerController* farmer = controller.get();
    if (!farmer)
        return;
    farmer->manualSpray = sprayer.gameObject();
    sprayer.controller = farmer;
    // With its body gone the sprayer follows the hand through its parent alone. Destruction can
    // still be pending when the sprayer is released, which ReleaseSprayer allows for.
    if (Rigidbody* body = sprayer.GetComponent<Rigidbody>())
        engine::Destroy(body);
    sprayer.rb = nullptr;
    // In the hand its colliders would push the farmer's own capsule about.
    for (Collider* c : sprayer.GetComponentsInChildren<Collider>(true))
        c->SetEnabled(false);
    Transform* hand = farmer->manualSpray_Position ? farmer->manualSpray_Position.get() : transform();
    sprayer.transform()->SetParent(hand, false);
    sprayer.transform()->SetLocalPosition({});
    sprayer.transform()->SetLocalRotation(Quaternion::identity());
    sprayer.SetEnabled(true);
    // Set last, once the sprayer is in place; from here on the next interact press goes to
    // ReleaseSprayer.
    farmer->holdManualImplement = true;
}

void PlayerPickup::ReleaseSprayer()
{
    PlayerController* farmer = controller.get();
    GameObject* held = farmer ? farmer->manualSpray.get() : nullptr;
    ManualSpray* sprayer = held ? held->GetComponent<ManualSpray>() : nullptr;
    if (sprayer)
    {
        sprayer->controller = nullptr;
        Transform* t = sprayer->transform();
        // Detached with its world pose kept, so without a hold point the sprayer stays where the
        // hand had it.
        t->SetParent(nullptr, true);
        if (Transform* hold = holdPosition.get())
            t->SetPositionAndRotation(hold->position(), hold->rotation());
        for (Collider* c : sprayer->GetComponentsInChildren<Collider>(true))
            c->SetEnabled(true);
        Rigidbody* body = sprayer->GetComponent<Rigidbody>();
        // A body marked for destruction by TakeSprayer can still be found here; reusing it would
        // leave the sprayer without one once it goes, so a new body is added.
        if (!body || body->destroyPending())
        {
            body = held->AddComponent<Rigidbody>();
            body->mass = 50.0f;
            body->angularDrag = 10.0f;
            body->interpolation = RigidbodyInterpolation::Interpolate;
        }
        sprayer->rb = body;
        sprayer->SetEnabled(false);
    }
    // Runs even when the sprayer itself is gone; otherwise the flag would stay set and every later
    // interact press with no carried body would end up here.
    if (farmer)
    {
        farmer->manualSpray = nullptr;
        farmer->holdManualImplement = false;
    }
}

void PlayerPickup::ShowPlanterLoad(const RayHit& hit)
{
    Transform* at = hit.transform ? hit.transform : hit.collider->transform();
    PlanterQuorvane* planter = at->GetComponentInParent<PlanterQuorvane>();
    if (!planter)
        return;
    const SeedType* load = planter->Load();
    // A load without stock or without a product name is reported as an empty planter.
    if (load && load->seedStock > 0.0f && !ProductName(*load).empty())
        Toast::Show(Format("Cont\xEF\xBF\xBDm {0}kg de {1}", load->seedStock, ProductName(*load)));
    else
        Toast::Show("Plantadeira est\xEF\xBF\xBD vazia!");
}

void PlayerPickup::PickUp(const RayHit& hit)
{
    Rigidbody* body = hit.rigidbody ? hit.rigidbody : hit.collider->GetComponentInParent<Rigidbody>();
    // The limit is inclusive: with maxWeight 100 a mass of 100 is lifted and 101 is not. The toast
    // below appears either way.
    if (body && body->mass <= maxWeight)
    {
        heldObject = body;
        weightPercent = Mathf::Clamp01(body->mass / maxWeight);
        body->SetVelocity({});
        body->SetAngularVelocity({});
        body->useGravity = false;
        body->drag = kHeldDrag;
        // SmoothDamp keeps its speed here between steps, so a value left from the last carry would
        // disturb the start of this one.
        velocity = {};
    }
    Toast::Show("hit: " + hit.collider->gameObject()->name());
}

void PlayerPickup::FixedUpdate()
{
    Rigidbody* body = heldObject.get();
    Transform* hold = holdPosition.get();
    if (!body)
    {
        // What was carried is gone (a sack poured out): the hands are free again.
        weightPercent = 0.0f;
        return;
    }
    if (!hold)
        return;
    const Vector3 position = body->position();
    const float d = Vector3::Distance(position, hold->position());
    // Measured before steering, so a body held back by an obstacle is let go once it is more than
    // 3 units behind.
    if (d > kDropDistance)
    {
        DropObject();
        return;
    }
    const float dt = Time::fixedDeltaTime;
    const float maxSpeed = CarrySpeed(moveSpeed, body->mass, maxWeight);
    // The smoothed point is turned into a velocity instead of being set as a position, so the
    // physics step still resolves collisions. A target 0.1 ahead with a 0.02 s step gives a speed
    // of 5. Closer than 0.1 to the hold point the body is simply stopped.
    const Vector3 target = Vector3::SmoothDamp(position, hold->position(), velocity, kSmoothTime, dt, maxSpeed);
    body->SetVelocity(d < 0.1f ? Vector3{} : (target - position) / dt);
}

void PlayerPickup::DropObject()
{
    Rigidbody* body = heldObject.get();
    if (!body)
    {
        // The body was destroyed while held, so only the bookkeeping is left to reset.
        heldObject = nullptr;
        weightPercent = 0.0f;
        return;
    }
    Vector3 position = body->position();
    RayHit ground;
    // Trigger zones are not ground.
    if (Physics::Raycast(position, Vector3::down(), ground, 1.0f, LayerMask::Everything(),
                         QueryTriggerInteraction::Ignore))
    {
        // A body whose position is less than 0.05 above the ground found is raised to that height
        // before gravity returns: over ground at 2.0, a height of 2.03 becomes 2.05.
        const float floor = ground.point.y + 0.05f;
        if (position.y <= floor)
        {
            position.y = floor;
            body->transform()->SetPosition(position);
        }
    }
    body->useGravity = true;
    body->drag = 0.0f;
    // Clears the speed left by the last carry step, so the body drops instead of being thrown.
    body->SetVelocity({});
    body->SetAngularVelocity({});
    heldObject = nullptr;
    weightPercent = 0.0f;
}
