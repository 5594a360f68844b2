/*
 * Follows each wheel's ground contact and turns it into tracks, soil readings, mud shells and
 * grip. LateUpdate drives it all: a first pass over the wheels lays track edges and calls
 * ReadGround, then the mesh is rebuilt if an edge was added, then a second pass sizes the shells
 * and sets grip from the soil names just read. The per-wheel lists share one index, set up in
 * Start. The shell pass also writes minSlip and mudscale, which the next frame's track test reads.
 */
#include "vehicles/SimpleSkidmarks.h"

#include <algorithm>
#include <cmath>

#include "core/FarmManager.h"
#include "core/WeatherManager.h"
#include "crops/GrassManager.h"
#include "crops/GrassTrampleController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "terrain/MudSystem.h"
#include "terrain/SplatMapManager.h"
#include "vehicles/SimpleVehicleController.h"
#include "vehicles/TyreGrip.h"

using namespace engine;

void SimpleSkidmarks::Reflect(TypeInfo<SimpleSkidmarks>& type)
{
    type.Field("isActive", &SimpleSkidmarks::isActive)
        .Field("frictionMultiplie", &SimpleSkidmarks::frictionMultiplie)
        .Field("wheels", &SimpleSkidmarks::wheels)
        .Field("skidWidth", &SimpleSkidmarks::skidWidth)
        .Field("visualsMud", &SimpleSkidmarks::visualsMud)
        .Field("particleMud", &SimpleSkidmarks::particleMud)
        .Field("mudScaleMin", &SimpleSkidmarks::mudScaleMin)
        .Field("mudScaleMax", &SimpleSkidmarks::mudScaleMax)
        .Field("mudScaleSpeed", &SimpleSkidmarks::mudScaleSpeed)
        .Field("skidMaterial", &SimpleSkidmarks::skidMaterial)
        .Field("minSlip", &SimpleSkidmarks::minSlip)
        .Field("markOffset", &SimpleSkidmarks::markOffset)
        .Field("quadLength", &SimpleSkidmarks::quadLength)
        .Field("fadeTime", &SimpleSkidmarks::fadeTime)
        .Method("SetActive", &SimpleSkidmarks::SetActive);
}

void SimpleSkidmarks::Start()
{
    controller = GetComponent<SimpleVehicleController>();
    const std::size_t n = wheels.size();
    // Every per-wheel list has one entry a wheel, whatever the content gave.
    skidWidth.resize(n, 0.25f);
    // The radius found here stays the base for UpdateGrip, which scales from it each time so that
    // its factors do not pile up.
    radius.assign(n, 0.0f);
    radiusMud.assign(n, 0.0f);
    wheelsSoil.assign(n, std::string());
    mudscale.assign(n, 0.0f);
    // The first soil reading waits two seconds after start; until then the soil names stay empty,
    // and both shells and grip are left alone.
    const double first = Time::time + 2.0;
    checkInterval.assign(n, first);
    for (std::size_t i = 0; i < n; ++i)
        if (WheelCollider* w = wheels[i].get())
            radius[i] = w->radius;
    track_.quadLength = quadLength;
    track_.fadeTime = fadeTime;
    track_.SetWheelCount(n);

    GameObject* marks = GameObject::Create("Skidmarks");
    // The marks object stands at the first wheel's starting position and does not follow the
    // vehicle. Track points have origin_ subtracted before they are stored, so the two must stay
    // the same value.
    origin_ = n > 0 && wheels[0] ? wheels[0]->transform()->position() : transform()->position();
    marks->transform()->SetPosition(origin_);
    skidMesh_ = std::make_shared<Mesh>();
    skidMesh_->name = "Skidmarks";
    skidMesh_->MarkDynamic();
    marks->AddComponent<MeshFilter>()->SetMesh(skidMesh_);
    auto* r = marks->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(skidMaterial);
    r->castShadows = false;
    skidObject_ = marks;

    if (SimpleVehicleController* c = controller.get())
    {
        // The listeners hold a Ref rather than a bare pointer, so a call that comes after this
        // component is gone finds null and does nothing.
        Ref<SimpleSkidmarks> self(this);
        enterListener_ = c->OnVehicleEnter.AddListener(
            [self](const Variant&)
            {
                if (SimpleSkidmarks* s = self.get())
                    s->SetActive(true);
            });
        exitListener_ = c->OnVehicleExit.AddListener(
            [self](const Variant&)
            {
                if (SimpleSkidmarks* s = self.get())
                    s->SetActive(false);
            });
        // The controller may have announced its entry in its own Start, before these listeners
        // existed, so its present state is copied too.
        isActive = c->isActive;
    }
}

void SimpleSkidmarks::OnDestroy()
{
    if (SimpleVehicleController* c = controller.get())
    {
        c->OnVehicleEnter.RemoveListener(enterListener_);
        c->OnVehicleExit.RemoveListener(exitListener_);
    }
}

void SimpleSkidmarks::LateUpdate()
{
    if (!isActive)
        return;
    // Runs before the speed test below, since a vehicle that has just stopped would otherwise
    // return early with its spray still playing.
    for (std::size_t i = 0; i < wheels.size(); ++i)
        if (ParticleSystem* spray = Spray(i); spray && spray->isPlaying())
            if (const WheelCollider* w = wheels[i].get(); w && std::fabs(w->rotationSpeed()) <= 20.0f)
                spray->Stop();
    // The first wheel's body stands for the whole vehicle. Without it, or below 1 m/s, the frame
    // ends here: no tracks, readings, shells or grip.
    const WheelCollider* first = wheels.empty() ? nullptr : wheels[0].get();
    const Rigidbody* body = first ? first->attachedRigidbody() : nullptr;
    if (!body || body->velocity().magnitude() < 1.0f)
        return;

    SimpleVehicleController* car = controller.get();
    GrassTrampleController* grass = GrassTrampleController::Instance.get();
    MudSystem* mud = MudSystem::instance.get();
    for (std::size_t i = 0; i < wheels.size(); ++i)
    {
        WheelCollider* w = wheels[i].get();
        WheelHit hit;
        if (!w || !w->isGrounded() || !w->GetGroundHit(hit))
        {
            track_.Lift(i);
            continue;
        }
        if (grass)
            grass->SendPositionToGrass(w->transform());
        // Slip is handed to the controller by index, so both wheel lists must name the wheels in
        // the same order.
        if (car && i < car->wheels.size())
        {
            car->wheels[i].sidewaysSlip = hit.sidewaysSlip;
            car->wheels[i].forwardSlip = hit.forwardSlip;
        }
        // Signs are dropped so that the two slips add up: 0.25 sideways and -0.2 forward make
        // 0.45, to be weighed against minSlip.
        const float slip = std::fabs(hit.sidewaysSlip) + std::fabs(hit.forwardSlip);
        if (TyreGrip::LaysTrack(slip, minSlip, hasShells(), mudscale[i], mudScaleMin))
        {
            // Raised along the ground normal by markOffset, so the mark does not lie in the same
            // plane as the ground. A width of 0.25 puts the edges 0.125 to each side of the
            // contact.
            const Vector3 centre = hit.point + hit.normal * markOffset;
            const Vector3 half = w->transform()->right() * (skidWidth[i] * 0.5f);
            if (track_.Edge(i, centre - half - origin_, centre + half - origin_, Time::time))
                meshDirty_ = true;
        }
        else
            track_.Lift(i);
        ReadGround(i, hit);
        if (mud)
            mud->ApplyMudEdit(hit.point);
    }
    // One rebuild serves all the edges added this frame.
    if (meshDirty_)
        RebuildMesh();
    if (hasShells())
        for (std::size_t i = 0; i < visualsMud.size() && i < wheels.size(); ++i)
        {
            UpdateMudShell(i);
            UpdateGrip(i);
        }
}

void SimpleSkidmarks::RebuildMesh()
{
    track_.Rebuild(Time::time);
    skidMesh_->Clear();
    skidMesh_->SetVertices(track_.vertices());
    skidMesh_->SetUV(track_.uvs());
    skidMesh_->SetColors(track_.colors());
    skidMesh_->SetTriangles(track_.triangles());
    skidMesh_->RecalculateBounds();
    meshDirty_ = false;
}

// Reads what lies under one wheel, at most once every half second. The caller has just taken a
// ground hit from this wheel, so its collider is known to exist. A wheel without a shell entry is
// not read, and its soil name stays empty.
void SimpleSkidmarks::ReadGround(std::size_t i, const WheelHit& hit)
{
    if (visualsMud.size() < i + 1 || skidWidth.size() < i + 1 || checkInterval.size() < i + 1)
        return;
    if (Time::time < checkInterval[i])
        return;
    // The next reading is booked before the ray is cast, so a miss also waits half a second. A
    // miss keeps the last soil name but has already put the mud factor back to 1.
    checkInterval[i] = Time::time + 0.5;
    radiusMud[i] = 1.0f;
    const FarmManager* farm = FarmManager::instance.get();
    const LayerMask terrainLayer = farm ? farm->terrainLayer : LayerMask::GetMask({"Terrain"});
    RayHit ground;
    // Cast from half a metre above the contact to half a metre below it, so a contact point
    // slightly under the terrain still finds the surface.
    if (!Physics::Raycast(hit.point + Vector3::up() * 0.5f, Vector3::down(), ground, 1.0f, terrainLayer))
        return;
    ++readings_;
    if (const SplatMapManager* map = SplatMapManager::Instance.get())
        wheelsSoil[i] = map->GetSoilNameByUV(ground.textureCoord);
    const WheelCollider* w = wheels[i].get();
    ParticleSystem* spray = Spray(i);
    // The tag is looked for on the collider the wheel touches, not on the terrain the ray found,
    // so a mud patch laid over the terrain counts.
    if (hit.collider && hit.collider->CompareTag("Mud"))
    {
        radiusMud[i] = 0.75f;
        if (spray && !spray->isPlaying() && std::fabs(w->rotationSpeed()) > 20.0f)
            spray->Play();
    }
    else if (spray && spray->isPlaying())
        spray->Stop();
    if (visualsMud.size() == wheels.size())
    {
        const float puddle = WeatherManager::Instance ? WeatherManager::Instance->puddle : 0.0f;
        if (MeshRenderer* shell = visualsMud[i].get())
            if (Material* m = shell->material())
            {
                m->SetFloat("_Smoothness", puddle * 0.125f);
                m->SetFloat("_Glossiness", puddle * 0.125f); // what our lit surfaces read as wetness
            }
        // Flattens crops in a strip as wide as this tyre and turned with the vehicle, if the
        // game's setting allows it.
        if (farm && farm->gameData.TireDieCultures)
            if (GrassManager* crops = GrassManager::Instance.get())
                crops->ResetCultureRotation(hit.point, skidWidth[i], transform()->rotation(), {-15, 0, 0});
    }
}

// Eases one mud shell toward the size its soil and the puddles call for. It does nothing below 1
// km/h (1 / 3.6 m/s) or before the wheel's soil is known.
void SimpleSkidmarks::UpdateMudShell(std::size_t i)
{
    const WheelCollider* first = wheels.empty() ? nullptr : wheels[0].get();
    const Rigidbody* body = first ? first->attachedRigidbody() : nullptr;
    if (!body || body->velocity().magnitude() <= 1.0f / 3.6f || wheelsSoil[i].empty())
        return;
    const float puddle = WeatherManager::Instance ? WeatherManager::Instance->puddle : 0.0f;
    const TyreGrip::MudShell want = TyreGrip::ShellFor(wheelsSoil[i], puddle, mudScaleMin, mudScaleMax);
    minSlip = want.minSlip; // one value for the vehicle: the last shell decides
    ParticleSystem* spray = Spray(i);
    if (want.spray && spray && !spray->isPlaying())
        spray->Play();
    MeshRenderer* shell = visualsMud[i].get();
    if (!shell)
        return;
    Transform* t = shell->transform();
    // Negative means not yet measured. The first shell to get here fixes the scale unit for the
    // vehicle, 100 if its own scale is above 10 and 1 otherwise, and is resized from the next
    // frame on.
    if (getWheelScale < 0.0f)
    {
        getWheelScale = std::fabs(t->localScale().x) > 10.0f ? 100.0f : 1.0f;
        return;
    }
    // Limits are given per unit: with a unit of 100, a wanted 0.95 becomes a local scale of 95,
    // and mudscale stores it back as 0.95. The step is bounded both ways, so the shell closes on
    // the target without passing it.
    const float target = getWheelScale * std::clamp(want.target, mudScaleMin, mudScaleMax);
    const float now = t->localScale().x;
    const float next =
        now + std::clamp(target - now, -mudScaleSpeed * Time::deltaTime, mudScaleSpeed * Time::deltaTime);
    t->SetLocalScale({next, next, next});
    mudscale[i] = next / getWheelScale;
}

void SimpleSkidmarks::UpdateGrip(std::size_t i)
{
    WheelCollider* w = wheels[i].get();
    if (!w || wheelsSoil[i].empty())
        return;
    const float puddle = WeatherManager::Instance ? WeatherManager::Instance->puddle : 0.0f;
    const TyreGrip::Grip g = TyreGrip::For(wheelsSoil[i], puddle, radiusMud[i]);
    // Assigned outright rather than multiplied in, so a wheel that leaves the mud gets its grip
    // back by itself.
    w->forwardFriction.stiffness = g.forward * frictionMultiplie;
    w->sidewaysFriction.stiffness = g.sideways * frictionMultiplie;
    // A factor of 0.9 on a 0.8 m wheel aims at 0.72 m; the grip entry decides whether the radius
    // eases there or jumps.
    const float target = radius[i] * g.radius;
    w->radius = g.eased ? TyreGrip::EaseRadius(w->radius, target, Time::deltaTime) : target;
}
