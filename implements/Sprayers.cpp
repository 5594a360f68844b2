/*
 * Clears weeds under a nozzle, once for a towed sprayer and once for one carried by hand. Each
 * Update hands its own delay and lastPos to SprayCadence::Try, which decides whether a spray is
 * due, finds the ground with a ray and passes the hit point to GrassManager. The tractor sprayer
 * gets that far only while its tractor is active and it is both hitched and working, and its
 * opening and closing run through the shared folding helpers. The hand sprayer needs only a
 * carrier.
 */
#include "implements/Sprayers.h"

#include "core/FarmManager.h"
#include "crops/GrassManager.h"
#include "crops/PlantManager.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TrailRenderer.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Toast.h"
#include "implements/FixedImplementsQuorvane.h"
#include "implements/Folding.h"
#include "implements/HitchModule.h"
#include "implements/ImplementWork.h"
#include "implements/Trailler_Quorvane.h"
#include "player/PlayerController.h"
#include "vehicles/CarEffects.h"
#include "vehicles/SimpleVehicleController.h"
#include "world/StateAnimator.h"

using namespace engine;

// The timer and the last spot belong to the caller, so several sprayers can use this rule without
// sharing state. Both are updated in place and have to persist between calls.
bool SprayCadence::Try(const Vector3& nozzle, float radius, LayerMask ground, float& delay, Vector3& lastPos,
                       Vector3* hitPoint)
{
    if (Time::time < static_cast<double>(delay))
        return false;
    // The wait is charged before the travel and ray tests, so a try that fails there uses it up
    // too: one made at 10.0 s sets delay to 11.0, and nothing is tested again until then.
    delay = static_cast<float>(Time::time) + kInterval;
    // Measured across the ground: the nozzle rides above the last sprayed spot, never on it.
    const Vector3 moved = nozzle - lastPos;
    // A nozzle 1.2 m above the last spot and 0.3 m to its side has travelled 0.3 m and is refused;
    // with the height counted it would be about 1.24 m and would pass while standing still.
    if (Vector3(moved.x, 0.0f, moved.z).magnitude() <= kMinTravel)
        return false;
    RayHit hit;
    // A miss leaves lastPos alone, so the next try still measures from the last spot that was hit.
    if (!Physics::Raycast(nozzle, Vector3::down(), hit, kRayLength, ground))
        return false;
    if (GrassManager* crops = GrassManager::Instance.get())
        crops->ClearWeed(hit.point, radius);
    lastPos = hit.point;
    if (hitPoint)
        *hitPoint = hit.point;
    return true;
}

// ---- tractor sprayer ----

void TractorSprayer::Reflect(TypeInfo<TractorSprayer>& type)
{
    type.Field("animator", &TractorSprayer::animator)
        .Field("effectWork", &TractorSprayer::effectWork)
        .Field("rayPos", &TractorSprayer::rayPos)
        .Field("implementRadiusWork", &TractorSprayer::implementRadiusWork)
        .Method("ToggleImplementWork", &TractorSprayer::ToggleImplementWork)
        .Method("StartOpening", &TractorSprayer::StartOpening)
        .Method("StartClosing", &TractorSprayer::StartClosing);
}

void TractorSprayer::Start()
{
    if (!implementsQuorvane)
        implementsQuorvane = GetComponent<FixedImplementsQuorvane>();
    if (!trailler_Quorvane)
        trailler_Quorvane = GetComponent<Trailler_Quorvane>();
    if (!animator)
        animator = GetComponent<StateAnimator>();
    lastPos = transform()->position();
    // The same trail settings as ToggleImplementWork(false), written directly so that no "Stop"
    // trigger reaches the animator at start.
    if (!working)
        for (const Ref<TrailRenderer>& t : effectWork)
            if (TrailRenderer* trail = t.get())
            {
                trail->emitting = false;
                trail->time = 0.0f;
            }
}

void TractorSprayer::ToggleImplementWork(bool state)
{
    working = state;
    if (StateAnimator* a = animator.get())
        a->SetTrigger(state ? "Start" : "Stop");
    for (const Ref<TrailRenderer>& t : effectWork)
        if (TrailRenderer* trail = t.get())
        {
            trail->emitting = state;
            trail->time = state ? kTrailSeconds : 0.0f;
        }
}

void TractorSprayer::StartOpening() { folding::StartOpening(*this); }

void TractorSprayer::StartClosing() { folding::StartClosing(*this); }

void TractorSprayer::Hints(bool on) { folding::Hints(*this, on); }

void TractorSprayer::Update()
{
    folding::CopyCoupling(*this);
    SimpleVehicleController* tractor = controller.get();
    // Without an active tractor the whole frame ends here: no key is read, no folding motion
    // advances and nothing is sprayed.
    if (!tractor || !tractor->isActive)
        return;
    if (WorkControlPressed() && AnswersWorkControl(WorkAnswer::WhileTractorDriven, _isHitched, true))
    {
        // Spraying stops before the booms start to fold. A press while they are still opening
        // matches no branch and is ignored.
        if (opened && working)
        {
            ToggleImplementWork(false);
            StartClosing();
            Hints(true);
        }
        else if (opened)
            StartClosing();
        else if (!isOpening)
            StartOpening();
    }
    folding::AdvanceMotions(*this);
    // Tested after AdvanceMotions, so the booms keep moving while the sprayer is not working.
    if (!_isHitched || !working)
        return;
    const FarmManager* farm = FarmManager::instance.get();
    const Transform* nozzle = rayPos ? rayPos.get() : transform();
    Vector3 at;
    // Only a successful spray moves the first trail, to 0.1 above the hit point; the other trails
    // are not repositioned here. Without a FarmManager the ray accepts every layer.
    if (SprayCadence::Try(nozzle->position(), static_cast<float>(implementRadiusWork),
                          farm ? farm->terrainLayer : LayerMask::Everything(), delay, lastPos, &at))
        if (!effectWork.empty())
            if (TrailRenderer* first = effectWork[0].get())
                first->transform()->SetPosition(at + Vector3(0.0f, 0.1f, 0.0f));
}

void TractorSprayer::OnHitchConnected(HitchModule& module) { controller = module.controller; }

void TractorSprayer::OnHitchDisconnected(HitchModule&) { controller = nullptr; }

// ---- hand sprayer ----

void ManualSpray::Reflect(TypeInfo<ManualSpray>& type)
{
    type.Field("controller", &ManualSpray::controller)
        .Field("animator", &ManualSpray::animator)
        .Field("rayPos", &ManualSpray::rayPos);
}

void ManualSpray::Start()
{
    rb = GetComponent<Rigidbody>();
    if (!animator)
        animator = GetComponent<StateAnimator>();
    lastPos = transform()->position();
}

void ManualSpray::Update()
{
    StateAnimator* a = animator.get();
    const PlayerController* carrier = controller.get();
    // Without a carrier the pumping is set to rest and the method returns before the spray, so a
    // sprayer left lying clears nothing.
    if (!carrier)
    {
        if (a)
            a->SetFloat("Speed", 0.0f);
        return;
    }
    // The farmer has no animator of his own: his walk input is the pace the pumping follows.
    if (a)
        a->SetFloat("Speed", carrier->moveInput.magnitude());
    // The ground mask comes from PlantManager here, not from FarmManager as on the tractor
    // sprayer.
    const PlantManager* plants = PlantManager::Instance.get();
    const Transform* nozzle = rayPos ? rayPos.get() : transform();
    SprayCadence::Try(nozzle->position(), kRadius, plants ? plants->terrainLayer : LayerMask::Everything(), delay,
                      lastPos);
}
