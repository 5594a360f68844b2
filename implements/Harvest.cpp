/*
 * Runs a combine's two jobs: cutting with a fitted header and emptying the tank through the spout.
 * SetHarvestParts copies the header's points and animation slots into this component; until they
 * are there, Update neither answers the work control nor moves the spout. Cutting casts a ray down
 * from each slot and passes the ground points to GrassManager together with this harvester. Once
 * swung out, the spout pours into a container trailer, or else into a silo under the drop point.
 * Both draw on the one tank, while siloPour_ and startDEPLOY carry a pour's state from frame to
 * frame.
 */
#include "implements/Harvest.h"

#include <cmath>

#include "core/FarmManager.h"
#include "core/ProductTransfer.h"
#include "crops/GrassManager.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toast.h"
#include "implements/CutterPlatform.h"
#include "implements/ImplementWork.h"
#include "implements/RotateObject.h"
#include "implements/SiloManager.h"
#include "implements/TrailerImplementStats.h"
#include "implements/Trailler_Quorvane.h"
#include "vehicles/SimpleVehicleController.h"

using namespace engine;

namespace
{
constexpr float kPoseReach = 0.01f; // degrees

/// Turns a local rotation toward a pose at a rate; false once it is there.
bool TurnToward(Transform& t, const Vector3& euler, float degreesPerSecond)
{
    const Quaternion target = Quaternion::Euler(euler);
    // Tested before turning, so the frame that reaches the pose still answers true and the next
    // one answers false. Spout relies on this to start pouring only after the swing is over.
    if (Quaternion::Angle(t.localRotation(), target) <= kPoseReach)
        return false;
    t.SetLocalRotation(Quaternion::RotateTowards(t.localRotation(), target, degreesPerSecond * Time::deltaTime));
    return true;
}
} // namespace

void Harvest::Reflect(TypeInfo<Harvest>& type)
{
    type.Field("canHarvest", &Harvest::canHarvest_)
        .Field("radiusHarvest", &Harvest::radiusHarvest)
        .Field("distanceHarvest", &Harvest::distanceHarvest)
        .Field("RayDropPoint", &Harvest::RayDropPoint)
        .Field("maxStock", &Harvest::maxStock_)
        .Field("seedType", &Harvest::seedType_)
        .Field("rotables", &Harvest::rotables)
        .Field("grainDeploy", &Harvest::grainDeploy)
        .Field("openedRotGrainDeploy", &Harvest::openedRotGrainDeploy)
        .Field("particleChopper", &Harvest::particleChopper)
        .Field("particleDeploy", &Harvest::particleDeploy)
        .Field("headerVisual", &Harvest::headerVisual)
        .Field("rotateToWorkHeaderVisual", &Harvest::rotateToWorkHeaderVisual)
        .Field("tubeButtonPath", &Harvest::tubeButtonPath)
        .Method("ToggleTubeGrain", &Harvest::ToggleTubeGrain);
}

std::shared_ptr<SeedType> Harvest::Tank()
{
    // Made on first use, so callers can dereference the result without a check.
    if (!seedType_)
        seedType_ = std::make_shared<SeedType>();
    return seedType_;
}

// The tank is shared with whoever passed it in, so both see the same stock. After a null, the next
// Tank() call makes an empty one.
void Harvest::SetTank(std::shared_ptr<SeedType> tank) { seedType_ = std::move(tank); }

std::string Harvest::harvesterName() const { return gameObject()->name(); }

void Harvest::Start()
{
    if (!grassManager)
        grassManager = GrassManager::Instance;
    vehicle = GetComponent<SimpleVehicleController>();
    // The poses found at start are the rest poses that Spout and TiltHeader later return to, so
    // they must be read before the first Update turns anything.
    if (Transform* spout = grainDeploy.get())
        startRotGrainDeploy = spout->localEulerAngles();
    if (Transform* tilt = headerVisual.get())
        startHeaderVisual = tilt->localEulerAngles();
    ShowStream(false);
    // The button is hidden until a combine is driven, so the look-up must see hidden objects.
    if (Scene* scene = SceneManager::GetActiveScene(); !tubeButton && !tubeButtonPath.empty() && scene)
        if (GameObject* g = scene->FindByPath(tubeButtonPath))
            tubeButton = g->GetComponent<Button>();
    if (Button* b = tubeButton.get())
    {
        // Every combine listens; only the one being driven answers.
        Ref<Harvest> self(this);
        // The listener holds a Ref and looks it up at each click instead of keeping a bare
        // pointer, as the button is a scene object that can outlast the combine.
        b->onClick.AddListener(
            [self](const Variant&)
            {
                Harvest* h = self.get();
                if (h && h->vehicle && h->vehicle->isActive)
                    h->ToggleTubeGrain();
            });
    }
}

void Harvest::ShowTubeButton()
{
    const bool driven = vehicle && vehicle->isActive;
    // The button is touched only when this combine's driven state changes. Setting it every frame
    // would let a parked combine hide the button that the driven one has just shown.
    if (driven == driven_)
        return;
    driven_ = driven;
    if (Button* b = tubeButton.get())
        b->gameObject()->SetActive(driven);
}

bool Harvest::HeaderFitted() const { return harvestMeasurePoint && !harvestPos.empty() && !cultureAnimHarvest.empty(); }

void Harvest::SetHarvestParts()
{
    CutterPlatform* header = GetComponentInChildren<CutterPlatform>(true);
    if (!header)
        return;
    cutterPlatform = header;
    // A header fitted while the combine is set to work starts turning at once; otherwise it is
    // stopped.
    header->TurnOnOffRotatables(canHarvest_);
    harvestMeasurePoint = header->harvestMeasurePoint;
    harvestPos = header->harvestPos;
    cultureAnimHarvest = header->cultureAnimHarvest;
    meshRenderers.clear();
    // An empty slot gets a null renderer instead of being left out, so an index means the same
    // slot in cultureAnimHarvest, meshRenderers and cutsPlayed.
    for (const Ref<GameObject>& slot : cultureAnimHarvest)
        meshRenderers.emplace_back(slot ? slot->GetComponent<Renderer>() : nullptr);
    cutsPlayed.assign(cultureAnimHarvest.size(), 0);
    // Travel is measured from where the header was fitted, so the first cut comes only after
    // distanceHarvest has been covered.
    if (Transform* m = harvestMeasurePoint.get())
        lastPos = m->position();
}

void Harvest::RemoveHarvestParts()
{
    // The header is stopped before its reference is cleared, since afterwards it can no longer be
    // reached from here. canHarvest_ is left alone, so the next header takes over the same work
    // state.
    if (CutterPlatform* header = cutterPlatform.get())
        header->TurnOnOffRotatables(false);
    cutterPlatform = nullptr;
    harvestMeasurePoint = nullptr;
    harvestPos.clear();
    cultureAnimHarvest.clear();
    meshRenderers.clear();
    cutsPlayed.clear();
}

void Harvest::AnimCultures(int slot, Vector2 offset)
{
    // The slot is checked as a signed number before the cast; a negative one would turn into a
    // huge index.
    if (slot < 0 || static_cast<std::size_t>(slot) >= cultureAnimHarvest.size())
        return;
    const auto i = static_cast<std::size_t>(slot);
    if (i < cutsPlayed.size())
        ++cutsPlayed[i];
    if (i < meshRenderers.size())
        if (Renderer* r = meshRenderers[i].get())
            r->material()->SetVector("_Offset", {offset.x, offset.y, 0.0f, 0.0f});
    if (ParticleSystem* straw = particleChopper.get())
        straw->Play();
}

// Only flips the wish. Spout does the swinging, and pouring starts once the swing has ended.
void Harvest::ToggleTubeGrain() { grainDeployOpened = !grainDeployOpened; }

void Harvest::TurnOnOffRotatables(bool state)
{
    for (const Ref<RotateObject>& r : rotables)
        if (RotateObject* part = r.get())
            part->SetEnabled(state);
    if (CutterPlatform* header = cutterPlatform.get())
        header->TurnOnOffRotatables(state);
}

void Harvest::ShowStream(bool on)
{
    if (Renderer* stream = particleDeploy.get())
        stream->SetEnabled(on);
}

void Harvest::StopDeploy(const std::string& msg)
{
    // With the spout already marked closed nothing happens, so the message appears once per
    // unloading. Both callers come here with the tank at or below zero, and the stock is set to
    // exactly zero.
    if (!grainDeployOpened)
        return;
    grainDeployOpened = false;
    ShowStream(false);
    startDEPLOY = false;
    Tank()->seedStock = 0.0f;
    siloPour_ = false;
    Toast::Show(msg);
}

void Harvest::Update()
{
    // A silo pour, once started, runs on by itself until the tank or the silo says stop.
    const bool pouring = siloPour_;
    ShowTubeButton();
    if (HeaderFitted())
    {
        if (WorkControlPressed() && AnswersWorkControl(WorkAnswer::Always, true, false))
        {
            canHarvest_ = !canHarvest_;
            TurnOnOffRotatables(canHarvest_);
        }
        if (canHarvest_)
            CuttingPass();
        Spout();
        // The header tilts only while the combine is driven; cutting and the spout go on without a
        // driver.
        if (SimpleVehicleController* car = vehicle.get(); car && car->isActive)
            TiltHeader();
    }
    // Two conditions for two cases. The value from the start of the frame avoids a second step in
    // the frame where LookForSilo began the pour and took the first one itself; the current value
    // avoids a step after StopDeploy has ended it.
    if (pouring && siloPour_)
        SiloPourStep();
}

void Harvest::CuttingPass()
{
    Transform* measure = harvestMeasurePoint.get();
    GrassManager* crops = grassManager ? grassManager.get() : GrassManager::Instance.get();
    // No rays are cast until the header has moved more than distanceHarvest since the last cut, so
    // a standing combine does not cut the same spot every frame.
    if (!measure || !crops || Vector3::Distance(measure->position(), lastPos) <= distanceHarvest)
        return;
    FarmManager* farm = FarmManager::instance.get();
    const LayerMask terrain = farm ? farm->terrainLayer : LayerMask::Everything();
    for (std::size_t i = 0; i < harvestPos.size(); ++i)
    {
        Transform* slot = harvestPos[i].get();
        RayHit hit;
        if (!slot || !Physics::Raycast(slot->position(), Vector3::down(), hit, kCutRay, terrain))
            continue;
        // x and z are rounded up to whole units while the height stays: 12.3 becomes 13 and -2.7
        // becomes -2.
        const Vector3 at{std::ceil(hit.point.x), hit.point.y, std::ceil(hit.point.z)};
        crops->CutCultureKeepCaule(at, radiusHarvest, static_cast<int>(i), this);
        // Set only when a slot's ray meets the terrain; if all miss, the next frame tries again.
        // The distance was tested before the loop, so the remaining slots still cut in this pass.
        lastPos = measure->position();
    }
}

void Harvest::TiltHeader()
{
    if (Transform* tilt = headerVisual.get())
        TurnToward(*tilt, canHarvest_ ? rotateToWorkHeaderVisual : startHeaderVisual, kHeaderSpeed);
}

void Harvest::Spout()
{
    Transform* spout = grainDeploy.get();
    if (!grainDeployOpened)
    {
        // While swinging back the stream is hidden and startDEPLOY is cleared, so the next
        // unloading announces itself again. Once at rest, nothing more is done.
        if (spout && TurnToward(*spout, startRotGrainDeploy, kSpoutSpeed))
        {
            ShowStream(false);
            startDEPLOY = false;
        }
        return;
    }
    // Nothing pours until the spout is fully out. A combine without a spout object skips the swing
    // and pours straight away.
    if (spout && TurnToward(*spout, openedRotGrainDeploy, kSpoutSpeed))
        return;
    // Only a container takes grain: anything else under the spout is as good as nothing.
    Trailler_Quorvane* into = trailler.get();
    if (into && into->IsContainer())
        PourIntoTrailer(*into);
    else
        LookForSilo();
}

void Harvest::PourIntoTrailer(Trailler_Quorvane& into)
{
    TrailerImplementStats* stats = into.Stats();
    if (!stats || !stats->seedType)
        return;
    SeedType& tank = *Tank();
    const SeedType& load = *stats->seedType;
    ShowStream(true);
    // A full trailer only stops the stream. The spout stays open, so pouring goes on by itself
    // once there is room. This test comes before the product test, so a full trailer brings no
    // refusal message.
    if (load.seedStock >= stats->maxCapacity)
    {
        ShowStream(false);
        return;
    }
    const std::string grain = ProductName(tank);
    if (RefusesOtherProduct(load, grain, TransferRoutes::CombineToTrailer))
    {
        ShowStream(false);
        // Closing the spout keeps the refusal from being shown again every frame.
        grainDeployOpened = false;
        Toast::Show(Format(engine::Culture::PtBR(),
                           "O implemento {0} possui {1}kg de {2} e você está tentando colocar {3}. Esvazie o "
                           "implemento primeiro.",
                           into.gameObject()->name(), load.seedStock, ProductName(load), grain));
        return;
    }
    if (tank.seedStock <= 0.0f)
    {
        StopDeploy("Trailer descarregado com sucesso!");
        return;
    }
    into.TakeFrom(tank, Time::deltaTime * kTrailerRate, TransferRoutes::CombineToTrailer);
    if (!startDEPLOY)
    {
        startDEPLOY = true;
        Toast::Show(Format(engine::Culture::PtBR(), "Iniciando descarregamento no trailer! Grão: {0}: {1}", grain,
                           tank.seedStock));
    }
}

void Harvest::LookForSilo()
{
    Transform* drop = RayDropPoint.get();
    bool hit = false;
    SiloManager* silo = drop ? SiloManager::Below(drop->position(), kDropRay, hit) : nullptr;
    if (!hit)
    {
        // Forgetting the silo also ends a running pour: SiloPourStep then finds no silo and clears
        // siloPour_.
        siloManager = nullptr;
        return;
    }
    // A hit that is no silo leaves the last silo in place, so a pour already under way goes on
    // into it.
    if (!silo)
        return;
    siloManager = silo;
    ShowStream(true);
    SeedType& tank = *Tank();
    // The step that takes the last grain only ends the pour. A later frame comes through here with
    // the tank empty, closes the spout and shows the message.
    if (tank.seedStock <= 0.0f)
    {
        StopDeploy("Silo recebeu toda a carga!");
        return;
    }
    // Name and weight are copied before the first step, which can empty the tank and clear its
    // name; the toast then shows the load as it was.
    const std::string grain = ProductName(tank);
    const float kg = tank.seedStock;
    if (!siloPour_)
    {
        // Set before the step, because the step clears it again if the pour is already over.
        siloPour_ = true;
        SiloPourStep();
    }
    if (!startDEPLOY)
    {
        startDEPLOY = true;
        Toast::Show(Format(engine::Culture::PtBR(), "Iniciando descarregamento no silo! Grão: {0}: {1}", grain, kg));
    }
}

void Harvest::SiloPourStep()
{
    SeedType& tank = *Tank();
    SiloManager* silo = siloManager.get();
    // Stays false unless grain could be stored and some is left, so a missing silo, a full entry
    // and an empty tank all end the pour the same way.
    bool more = false;
    if (tank.seedStock > 0.0f && silo)
    {
        // Stored whether the silo is ours or a buyer's: the combine sells nothing.
        SeedType& entry = silo->EntryFor(ProductName(tank));
        // The limit applies to each product's entry on its own, so one full crop does not block
        // another in the same silo.
        if (entry.seedStock >= static_cast<float>(silo->maxProductAmount))
            Toast::Show("O silo está cheio, não é possível descarregar mais.");
        else
        {
            // The tank gives only what fits, so the last step into a nearly full entry loses nothing.
            Transfer(tank, entry, static_cast<float>(silo->maxProductAmount), Time::deltaTime * kSiloRate,
                     TransferRoutes::CombineToSilo);
            more = tank.seedStock > 0.0f;
        }
    }
    if (more)
        return;
    // The crop name goes only with the last grain. A pour ended by a full entry or a lost silo
    // keeps it for what is still in the tank.
    if (tank.seedStock <= 0.0f)
        tank.seedName = "";
    siloPour_ = false;
}
