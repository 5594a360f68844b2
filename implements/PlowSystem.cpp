/*
 * Runs a plough, towed or mounted, that switches a ground painter, slows its tractor, throws
 * particles and spins its discs. Tractor() and Towed() hide which of the two couplings is in use,
 * and the per-frame work builds on them. SetPainting changes the working state; Update then renews
 * drag, discs and particles while the tractor is driven. The tractor body last given drag is
 * remembered, so that uncoupling can free it.
 */
#include "implements/PlowSystem.h"

#include <algorithm>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "implements/FixedImplementsQuorvane.h"
#include "implements/ImplementWork.h"
#include "implements/PlanterQuorvane.h"
#include "implements/Trailler_Quorvane.h"
#include "terrain/IndexMapPainter.h"
#include "terrain/SplatMapManager.h"
#include "vehicles/CarEffects.h"
#include "vehicles/SimpleVehicleController.h"
#include "world/AnimationCode.h"

using namespace engine;

void PlowSystem::Reflect(TypeInfo<PlowSystem>& type)
{
    type.Field("allowPlow", &PlowSystem::allowPlow)
        .Field("paintTerrain", &PlowSystem::paintTerrain)
        .Field("_animation", &PlowSystem::_animation)
        .Field("plowParticle", &PlowSystem::plowParticle)
        .Field("discos", &PlowSystem::discos)
        .Field("minHp", &PlowSystem::minHp)
        .Field("sizeX", &PlowSystem::sizeX)
        .Field("sizeY", &PlowSystem::sizeY)
        .Method("SetPainting", &PlowSystem::SetPainting);
}

float PlowSystem::DragFor(int minHp, float power)
{
    // Written as a negated test so that NaN lands here along with zero and negative power.
    // Otherwise the drag is the ratio of needed to available power: 100 needed against 200 gives
    // 0.5, up to the cap.
    if (!(power > 0.0f))
        return kMaxDrag; // no power to speak of: the plough holds the tractor as hard as it can
    return std::clamp(static_cast<float>(minHp) / power, 0.0f, kMaxDrag);
}

void PlowSystem::Start()
{
    if (!trailler_Quorvane)
        trailler_Quorvane = GetComponent<Trailler_Quorvane>();
    if (!fixedImplement)
        fixedImplement = GetComponent<FixedImplementsQuorvane>();
    if (IndexMapPainter* painter = paintTerrain.get())
        painter->gameObject()->SetActive(false);
    body_ = GetComponent<Rigidbody>();
    discosRot.clear();
    // A missing disc still gets an entry, so that discosRot and discos keep matching indexes.
    for (const Ref<Transform>& d : discos)
        discosRot.push_back(d ? d->localRotation() : Quaternion::identity());
}

void PlowSystem::FixedUpdate()
{
    // A towed plough left on its stand stays where it was left.
    Rigidbody* rb = body_.get();
    // Applies to a towed plough with no tractor; a mounted one is left out.
    if (rb && Towed() && !Tractor())
        parked_.Step(*rb, Time::fixedDeltaTime);
}

bool PlowSystem::Towed() const { return trailler_Quorvane.get() != nullptr; }

SimpleVehicleController* PlowSystem::Tractor() const
{
    // With a trailer component its controller is the answer, even when null; the fixed implement
    // is not asked then.
    if (const Trailler_Quorvane* t = trailler_Quorvane.get())
        return t->controller.get();
    if (const FixedImplementsQuorvane* f = fixedImplement.get())
        return f->controller.get();
    return nullptr;
}

void PlowSystem::Update()
{
    SimpleVehicleController* tractor = Tractor();
    if (!tractor)
        return;
    if (!tractor->isActive)
    {
        // Left behind while working: the drag and the painter stay as they are.
        if (ParticleSystem* p = plowParticle.get(); p && p->isEmitting())
            p->Stop();
        return;
    }
    if (WorkControlPressed() && AnswersWorkControl(WorkAnswer::WhileTractorDriven, true, true))
    {
        // The brush is sized before SetPainting switches the painter on. Sides are set for 1024
        // texels, so 3 becomes 6 on a 2048 map.
        const int side = SplatMapManager::Instance ? SplatMapManager::Instance->textureSize : 1024;
        scale = static_cast<float>(side) / 1024.0f;
        if (IndexMapPainter* painter = paintTerrain.get())
        {
            painter->brushWidth = PlanterQuorvane::BrushSide(side, sizeX);
            painter->brushHeight = PlanterQuorvane::BrushSide(side, sizeY);
        }
        SetPainting(!allowPlow);
    }
    if (!allowPlow)
    {
        // Written each frame while raised, so other drag put on the tractor does not last.
        SetTractorDrag(0.0f);
        Particles(false);
        return;
    }
    float power = kNoTractorPower;
    // A towed plough takes the power from the tractor itself, a mounted one from the figure its
    // fixed implement holds.
    if (Towed())
        power = tractor->vehicleMaxPowerHP;
    else if (const FixedImplementsQuorvane* f = fixedImplement.get())
        power = static_cast<float>(f->vehicleMaxPowerHP);
    SetTractorDrag(DragFor(minHp, power));
    DiscEffects();
    bool moving = false;
    if (Towed())
    {
        // A towed plough moves when the body of its first wheel has any speed; without wheels or a
        // body it counts as standing.
        const std::vector<Wheel>& wheels = trailler_Quorvane->wheels;
        const WheelCollider* first = wheels.empty() ? nullptr : wheels[0].collider.get();
        const Rigidbody* body = first ? first->attachedRigidbody() : nullptr;
        moving = body && body->velocity().sqrMagnitude() > 0.0f;
    }
    else
        moving = tractor->currentSpeed > 0.0f;
    Particles(moving);
}

void PlowSystem::SetTractorDrag(float drag)
{
    SimpleVehicleController* tractor = Tractor();
    Rigidbody* body = tractor ? tractor->rb.get() : nullptr;
    if (!body && tractor)
        body = tractor->GetComponent<Rigidbody>();
    if (body)
    {
        body->drag = drag;
        // Kept because Tractor() may already be null when the plough is uncoupled, and the drag
        // must still come off this body.
        dragged_ = body;
    }
}

void PlowSystem::Particles(bool moving)
{
    ParticleSystem* p = plowParticle.get();
    if (!p)
        return;
    // A stopped system still counts as playing while its particles live: ask whether it emits.
    if (moving && !p->isEmitting())
        p->Play();
    else if (!moving && p->isEmitting())
        p->Stop();
}

void PlowSystem::SetPainting(bool state)
{
    // Set first, since ImplementVisualEffects reads it at the end to choose the animation. The
    // brush size is not touched here; Update sets it before calling.
    allowPlow = state;
    if (IndexMapPainter* painter = paintTerrain.get())
        painter->gameObject()->SetActive(state);
    if (!Towed())
        if (SimpleVehicleController* tractor = Tractor())
            if (CarEffects* effects = tractor->carEffects.get())
                effects->PlayAnimationsFixedsHint(!state);
    ImplementVisualEffects();
}

void PlowSystem::DiscEffects()
{
    const Transform* wheel = nullptr;
    if (Towed())
    {
        const std::vector<Wheel>& wheels = trailler_Quorvane->wheels;
        wheel = wheels.empty() ? nullptr : wheels[0].visual.get();
    }
    else
    {
        // The first wheel that does not steer and has a visual is used, so steering does not twist
        // the discs. It is kept, and searched for again if it goes away.
        if (!wheelCopyRotation)
            if (SimpleVehicleController* tractor = Tractor())
                for (const Wheel& w : tractor->wheels)
                    if (!w.isSteer && w.visual)
                    {
                        wheelCopyRotation = w.visual;
                        break;
                    }
        wheel = wheelCopyRotation.get();
    }
    if (!wheel)
        return;
    const Quaternion spin = wheel->localRotation();
    // The spin is applied on top of the disc's own rest rotation, so a tilted disc keeps its tilt.
    // Starting from the rest pose each time also prevents drift.
    for (std::size_t i = 0; i < discos.size() && i < discosRot.size(); ++i)
        if (Transform* d = discos[i].get())
            d->SetLocalRotation(discosRot[i] * spin);
}

void PlowSystem::ImplementVisualEffects()
{
    if (AnimationCode* a = _animation.get())
        a->AnimationPlay(allowPlow);
}

void PlowSystem::OnHitchConnected(HitchModule&) {}

void PlowSystem::OnHitchDisconnected(HitchModule&)
{
    // Uncoupled while lowered, it would keep its painter on and leave the tractor held back for good.
    if (allowPlow)
        SetPainting(false);
    // Goes through the remembered body and not through SetTractorDrag, which needs a tractor still
    // coupled.
    if (Rigidbody* body = dragged_.get())
        body->drag = 0.0f;
    dragged_ = nullptr;
    Particles(false);
}
