/*
 * Runs a towed forage harvester: it cuts the crop under its nozzle and loads the result into a
 * nearby container. FixedUpdate looks for that container at intervals and leaves it in
 * trailerNearest, which Update and Chop read. Update handles the work control, the folding motions
 * and the timing of Chop, and does so only while the coupled tractor is active. The hitch
 * callbacks set and clear that coupling, and the opening and closing logic is shared code in the
 * folding namespace working on this object's state.
 */
#include "implements/Ensiladeira.h"

#include "core/FarmManager.h"
#include "core/ProductTransfer.h"
#include "crops/GrassManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Toast.h"
#include "implements/FixedImplementsQuorvane.h"
#include "implements/Folding.h"
#include "implements/HitchModule.h"
#include "implements/HitchPoints.h"
#include "implements/ImplementWork.h"
#include "implements/Sprayers.h"
#include "implements/TrailerImplementStats.h"
#include "implements/Trailler_Quorvane.h"
#include "vehicles/CarEffects.h"
#include "vehicles/SimpleVehicleController.h"
#include "world/StateAnimator.h"

using namespace engine;

void Ensiladeira::Reflect(TypeInfo<Ensiladeira>& type)
{
    type.Field("lookTargetTrailer", &Ensiladeira::lookTargetTrailer)
        .Field("emmiter", &Ensiladeira::emmiter)
        .Field("source", &Ensiladeira::source)
        .Field("pitchCurve", &Ensiladeira::pitchCurve)
        .Field("animator", &Ensiladeira::animator)
        .Field("implementNeedOpenToWork", &Ensiladeira::implementNeedOpenToWork)
        .Field("rayPos", &Ensiladeira::rayPos)
        .Field("implementRadiusWork", &Ensiladeira::implementRadiusWork)
        .Field("checkInterval", &Ensiladeira::checkInterval)
        .Field("boxHalfExtents", &Ensiladeira::boxHalfExtents)
        .Field("forageKgPerPlant", &Ensiladeira::forageKgPerPlant)
        .Method("ToggleImplementWork", &Ensiladeira::ToggleImplementWork)
        .Method("StartOpening", &Ensiladeira::StartOpening)
        .Method("StartClosing", &Ensiladeira::StartClosing);
}

void Ensiladeira::Start()
{
    if (ParticleSystem* e = emmiter.get())
        e->Stop();
    if (!implementsQuorvane)
        implementsQuorvane = GetComponent<FixedImplementsQuorvane>();
    if (!trailler_Quorvane)
        trailler_Quorvane = GetComponent<Trailler_Quorvane>();
    if (!animator)
        animator = GetComponent<StateAnimator>();
    // The first chop measures its travel from here.
    lastPos = transform()->position();
    if (AudioSource* s = source.get())
        s->SetEnabled(false);
}

void Ensiladeira::ToggleImplementWork(bool state)
{
    // Only starting is refused while folded; a stop request always goes through.
    if (state && implementNeedOpenToWork && !opened)
    {
        Toast::Show("Abra o implemento primeiro!");
        return;
    }
    working = state;
    if (StateAnimator* a = animator.get())
        a->SetTrigger(state ? "Start" : "Stop");
    if (ParticleSystem* e = emmiter.get())
    {
        if (state)
            e->Play();
        else
            e->Stop();
    }
    if (AudioSource* s = source.get())
    {
        s->SetEnabled(state);
        if (state)
            s->Play();
        else
            s->Stop();
    }
    Hints(!working);
}

void Ensiladeira::StartOpening() { folding::StartOpening(*this); }

void Ensiladeira::StartClosing() { folding::StartClosing(*this); }

void Ensiladeira::Hints(bool on) { folding::Hints(*this, on); }

Transform* Ensiladeira::SearchTrailer()
{
    const Vector3 centre = transform()->position() + transform()->forward() * kSearchAhead;
    // Cleared before each search, so a trailer that has left the box is forgotten.
    trailerNearest = nullptr;
    for (Collider* c : Physics::OverlapBox(centre, boxHalfExtents))
    {
        // A trailer's colliders sit on its parts: its record is on the root above them.
        TrailerImplementStats* stats = c ? c->GetComponentInParent<TrailerImplementStats>() : nullptr;
        // The box can also touch the harvester's own colliders, which must not make it its own
        // trailer.
        if (!stats || stats->gameObject() == gameObject())
            continue;
        const Trailler_Quorvane* face = stats->GetComponent<Trailler_Quorvane>();
        if (!face || !face->IsContainer())
            continue;
        // The first container in the order the overlap returns is taken; distances are not
        // compared.
        trailerNearest = stats->transform();
        break;
    }
    return trailerNearest.get();
}

void Ensiladeira::FixedUpdate()
{
    timer += Time::fixedDeltaTime;
    if (timer < checkInterval)
        return;
    // The timer restarts from zero, so the time beyond checkInterval is dropped and the search
    // runs on the first physics step at or after it.
    timer = 0.0f;
    SearchTrailer();
}

void Ensiladeira::Update()
{
    folding::CopyCoupling(*this);
    SimpleVehicleController* tractor = controller.get();
    // With no active tractor the whole rest stops: folding motions stand still and nothing is cut,
    // even if working is set.
    if (!tractor || !tractor->isActive)
        return;
    if (WorkControlPressed() && AnswersWorkControl(WorkAnswer::WhileTractorDriven, _isHitched, true))
    {
        // An implement that needs no opening just toggles. For the others one press stops and
        // folds it when it is working, folds it when it is open and idle, and opens it when it is
        // closed. A press during a motion already under way in that direction is ignored.
        if (!implementNeedOpenToWork)
            ToggleImplementWork(!working);
        else if (opened && working)
        {
            ToggleImplementWork(false);
            StartClosing();
            Hints(true);
        }
        else if (opened)
        {
            if (!isClosing)
                StartClosing();
        }
        else if (!isOpening)
            StartOpening();
    }
    folding::AdvanceMotions(*this);
    if (_isHitched && working && Time::time >= static_cast<double>(delay))
        Chop();
    // The look target goes behind the trailer's origin by half of boxHalfExtents.z: with a z of 4
    // it sits 2 units back along the trailer's forward axis.
    if (Transform* t = trailerNearest.get())
        if (Transform* look = lookTargetTrailer.get())
            look->SetPosition(t->position() - t->forward() * (boxHalfExtents.z * 0.5f));
}

void Ensiladeira::Chop()
{
    // Set before any early return, so an attempt that cuts nothing also waits the full interval.
    delay = static_cast<float>(Time::time) + kChopInterval;
    const Transform* nozzle = rayPos ? rayPos.get() : transform();
    const Vector3 moved = nozzle->position() - lastPos;
    // Height is left out because lastPos is later a point on the ground while the nozzle is above
    // it. lastPos moves only when the ray hits, so slow travel adds up over several attempts until
    // it passes the minimum.
    if (Vector3(moved.x, 0.0f, moved.z).magnitude() <= SprayCadence::kMinTravel)
        return;
    const FarmManager* farm = FarmManager::instance.get();
    RayHit hit;
    // Without a farm manager the ray accepts every layer.
    if (!Physics::Raycast(nozzle->position(), Vector3::down(), hit, SprayCadence::kRayLength,
                          farm ? farm->terrainLayer : LayerMask::Everything()))
        return;
    lastPos = hit.point;
    GrassManager* crops = GrassManager::Instance.get();
    if (!crops)
        return;
    const std::optional<CultureHarvestData> cut =
        crops->RemoveCulture(hit.point, static_cast<float>(implementRadiusWork), 0, nullptr, emmiter.get(), false);
    // Over bare ground no sound ramp starts and nothing is loaded.
    if (!cut || cut->amount <= 0)
        return;
    // repitch marks a ramp in progress, so frequent chops do not start several that write the same
    // volume.
    if (!repitch)
        StartCoroutine(SoundRamp());
    // The forage is what was cut, every chop: the sound ramp is only the sound.
    Trailler_Quorvane* trailer = trailerNearest ? trailerNearest->GetComponentInParent<Trailler_Quorvane>() : nullptr;
    if (!trailer)
        return; // nothing beside it: the forage falls on the field
    const std::string product = ForageOf(cut->cultureName);
    // The load is the cut amount times forageKgPerPlant: 12 plants at 0.5 offer 6 kg.
    const TransferResult r = trailer->StockUp(product, static_cast<float>(cut->amount) * forageKgPerPlant,
                                              TransferRoutes::ForageHarvesterToTrailer);
    if (r.status == TransferStatus::OtherProduct)
    {
        // Chops repeat quickly, so the refusal is shown once and again only after a chop with a
        // different result has cleared the flag.
        if (!refusedShown_)
            trailer->ShowOtherProductRefusal();
        refusedShown_ = true;
    }
    else
        refusedShown_ = false;
}

Routine Ensiladeira::SoundRamp()
{
    repitch = true;
    co_await NextFrame{};
    // The ramp lasts until the time of the curve's last key. A curve without keys has length zero,
    // and the loop is skipped.
    const float length = pitchCurve.keys.empty() ? 0.0f : pitchCurve.keys.back().time;
    for (float t = 0.0f; t < length; t += Time::deltaTime)
    {
        if (AudioSource* s = source.get())
            s->volume = pitchCurve.Evaluate(t);
        co_await NextFrame{};
    }
    // Leaves the volume at the curve's starting value, whatever the last frame's step reached.
    if (AudioSource* s = source.get())
        s->volume = pitchCurve.Evaluate(0.0f);
    repitch = false;
}

void Ensiladeira::OnHitchConnected(HitchModule& module)
{
    controller = module.controller;
    _isHitched = true;
    // This implement's own hitch point takes the controller of its root module. If any link is
    // missing, the point keeps what it had.
    if (HitchPoints* point = GetComponent<HitchPoints>())
        if (HitchModule* root = point->root.get())
            if (SimpleVehicleController* c = root->controller.get())
                point->controller = c;
}

void Ensiladeira::OnHitchDisconnected(HitchModule&)
{
    // Off the tractor nothing drives it: left chopping, its stream and sound would run on where it stands.
    if (working)
        ToggleImplementWork(false);
    // Cleared after the stop, so the hint code that the stop calls still finds the implement
    // coupled.
    controller = nullptr;
    _isHitched = false;
    if (HitchPoints* point = GetComponent<HitchPoints>())
        point->controller = nullptr;
}
