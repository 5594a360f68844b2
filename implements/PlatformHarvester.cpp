/*
 * Gathers crops with a self-propelled harvester and passes them on: a platform supplies the
 * cutting points, the harvester turns ripe plants near them into stock, and a spout pours that
 * stock into a trailer. HarvestCutterQuorvane holds the state the others read: the spout drains
 * its productStock, the belts run while it is Active, and the platform registers itself as its
 * platformer. Platform and spout learn of neighbours through trigger contacts, counted per
 * collider by ContactCount. Mounting is a delayed coroutine, so a target may vanish, or the
 * platform be unmounted, before it finishes. Cutting points are copied when work is switched on,
 * so a platform has to be mounted before that to count.
 */
#include "implements/PlatformHarvester.h"

#include <algorithm>

#include "core/HintLabel.h"
#include "crops/PlantManager.h"
#include "engine/content/Resources.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/text/Format.h"
#include "engine/ui/Button.h"
#include "implements/ImplementWork.h"
#include "implements/TrailerImplementStats.h"
#include "implements/Trailler_Quorvane.h"
#include "vehicles/SimpleVehicleController.h"
#include "vehicles/VehicleStats.h"

using namespace engine;

namespace
{
constexpr float kPoseReach = 0.01f;

/// Turns a local rotation toward a pose at a rate, while more than a hundredth of a degree away.
void TurnToward(Transform& t, const Vector3& euler, float degreesPerSecond)
{
    // The step is this frame's share of the rate: 25 degrees a second at a 0.02 s frame turns the
    // part by at most half a degree.
    const Quaternion target = Quaternion::Euler(euler);
    if (Quaternion::Angle(t.localRotation(), target) > kPoseReach)
        t.SetLocalRotation(Quaternion::RotateTowards(t.localRotation(), target, degreesPerSecond * Time::deltaTime));
}

// Depth first, starting with the object itself, so a match deep under the first child wins over a
// direct second child. A null start gives null.
Transform* FindDescendant(Transform* t, const std::string& name)
{
    if (!t)
        return nullptr;
    if (t->gameObject()->name() == name)
        return t;
    for (int i = 0; i < t->childCount(); ++i)
        if (Transform* found = FindDescendant(t->GetChild(i), name))
            return found;
    return nullptr;
}

/// The first scene object with that name, active or not, in listing order.
GameObject* FirstNamed(const std::string& name)
{
    // Harvesters and trailers compete on sequence(), so the order in which they are found does not
    // matter: with 7 and 4 under one name, 4 wins. The general search runs when neither kind bears
    // the name.
    GameObject* best = nullptr;
    for (HarvestCutterQuorvane* h : FindObjectsOfType<HarvestCutterQuorvane>())
        if (h->gameObject()->name() == name && (!best || h->gameObject()->sequence() < best->sequence()))
            best = h->gameObject();
    for (Trailler_Quorvane* t : FindObjectsOfType<Trailler_Quorvane>())
        if (t->gameObject()->name() == name && (!best || t->gameObject()->sequence() < best->sequence()))
            best = t->gameObject();
    return best ? best : GameObject::Find(name);
}
} // namespace

// ---- contacts ----

bool ContactCount::Enter(Collider* other)
{
    // Two touches of one collider give true then false here, and Exit gives false then true, so
    // callers act once on arrival and once on departure.
    for (auto& [c, n] : counts_)
        if (c.get() == other)
            return ++n == 1;
    counts_.emplace_back(Ref<Collider>(other), 1);
    return true;
}

bool ContactCount::Exit(Collider* other)
{
    for (auto it = counts_.begin(); it != counts_.end(); ++it)
        if (it->first.get() == other)
        {
            if (--it->second > 0)
                return false;
            counts_.erase(it);
            return true;
        }
    // A collider that was never counted, or was forgotten by Clear, does not report a departure,
    // so a late exit event changes nothing in the callers.
    return false;
}

// ---- the harvester ----

void HarvestCutterQuorvane::Reflect(TypeInfo<HarvestCutterQuorvane>& type)
{
    // The start poses, the collecting timer and platformButton are not registered: Start and
    // Update fill them in from the scene.
    type.Field("rootCategory", &HarvestCutterQuorvane::rootCategory)
        .Field("category", &HarvestCutterQuorvane::category)
        .Field("plantManager", &HarvestCutterQuorvane::plantManager)
        .Field("Active", &HarvestCutterQuorvane::Active)
        .Field("destroyRadius", &HarvestCutterQuorvane::destroyRadius)
        .Field("grainLiquidez", &HarvestCutterQuorvane::grainLiquidez)
        .Field("productName", &HarvestCutterQuorvane::productName)
        .Field("productStock", &HarvestCutterQuorvane::productStock)
        .Field("maxProductStock", &HarvestCutterQuorvane::maxProductStock)
        .Field("platformer", &HarvestCutterQuorvane::platformer)
        .Field("noozes", &HarvestCutterQuorvane::noozes)
        .Field("grainDeploy", &HarvestCutterQuorvane::grainDeploy)
        .Field("openedRotGrainDeploy", &HarvestCutterQuorvane::openedRotGrainDeploy)
        .Field("grainDeployOpened", &HarvestCutterQuorvane::grainDeployOpened)
        .Field("headerVisual", &HarvestCutterQuorvane::headerVisual)
        .Field("rotateToWorkHeaderVisual", &HarvestCutterQuorvane::rotateToWorkHeaderVisual)
        .Field("executionInterval", &HarvestCutterQuorvane::executionInterval)
        .Field("platformButtonPath", &HarvestCutterQuorvane::platformButtonPath)
        .Method("TogglePainting", &HarvestCutterQuorvane::TogglePainting)
        .Method("FrontLoaderHitch", &HarvestCutterQuorvane::FrontLoaderHitch)
        .Method("UnloadProduct", &HarvestCutterQuorvane::UnloadProduct);
}

void HarvestCutterQuorvane::Collect(std::vector<PlantData>& plants, const std::vector<Vector3>& points, float radius,
                                    float yield, float& stock, int maxStock, std::vector<int>& removed)
{
    // The caller's vector is reused between passes, so the indexes of the last pass have to go
    // first.
    removed.clear();
    // Marks instead of erasing at once, which keeps the indexes steady while several points go
    // over the same list and stops a plant in reach of two points from counting twice.
    std::vector<bool> taken(plants.size(), false);
    const float r2 = radius * radius;
    for (const Vector3& point : points)
        for (std::size_t i = 0; i < plants.size(); ++i)
        {
            const PlantData& p = plants[i];
            // The stock is tested again for each plant, so a pass can stop halfway. The last plant
            // is taken whole: at 9999.95 of 10000 a yield of 0.12 is still added, and the next
            // plant stays in the field.
            if (taken[i] || p.curStage < 3 || stock >= static_cast<float>(maxStock))
                continue;
            // Squared distance against squared radius spares a root; a plant exactly on the edge
            // is taken.
            if ((p.plantPosition.ToVector3() - point).sqrMagnitude() > r2)
                continue;
            // With a yield of 0.12 a stage 3 plant adds 0.024 and a later stage the full 0.12.
            stock += p.curStage == 3 ? 0.2f * yield : yield;
            taken[i] = true;
            // Indexes come out in the order the points reached them, not sorted: a first point
            // taking plant 5 and a second taking plant 2 give 5, 2.
            removed.push_back(static_cast<int>(i));
        }
    // Removed in one sweep, so no removal shifts a plant still to be removed.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < plants.size(); ++i)
        if (!taken[i])
        {
            // Plants keep their order as they close the gaps. With 1 and 3 taken out of five, 0, 2
            // and 4 end up in places 0 to 2. The test avoids moving a plant onto itself, which
            // could empty it.
            if (kept != i)
                plants[kept] = std::move(plants[i]);
            ++kept;
        }
    // Cuts off the tail, which holds taken or moved-from plants by now.
    plants.resize(kept);
}

void HarvestCutterQuorvane::Start()
{
    if (!plantManager)
        plantManager = PlantManager::Instance;
    vehicle_ = GetComponent<SimpleVehicleController>();
    // The pose found in the scene is the rest pose that Update turns back to, so it has to be read
    // before the first Update moves the part.
    if (Transform* t = grainDeploy.get())
        startRotGrainDeploy = t->localEulerAngles();
    if (Transform* t = headerVisual.get())
        startHeaderVisual = t->localEulerAngles();
    if (!platformButton && !platformButtonPath.empty())
        if (Scene* scene = gameObject()->scene())
            if (GameObject* g = scene->FindByPath(platformButtonPath)) // hidden until driven
                platformButton = g->GetComponent<Button>();
    if (Button* b = platformButton.get())
    {
        // Every harvester listens; only the one being driven answers.
        Ref<HarvestCutterQuorvane> self(this);
        b->onClick.AddListener(
            [self](const Variant&)
            {
                // The Ref is tested on each click because nothing here takes the listener off the
                // button when the harvester goes away.
                HarvestCutterQuorvane* h = self.get();
                if (h && h->vehicle_ && h->vehicle_->isActive)
                    h->FrontLoaderHitch();
            });
    }
    ShowButton();
}

void HarvestCutterQuorvane::ShowButton()
{
    // The button may be shared by several harvesters, so it is touched on a change of driver and
    // not each frame; otherwise an idle machine would keep hiding it from the driven one. driven_
    // starts true, so an undriven harvester hides the button on its first call.
    const bool driven = vehicle_ && vehicle_->isActive;
    if (driven == driven_)
        return;
    driven_ = driven;
    if (Button* b = platformButton.get())
        b->gameObject()->SetActive(driven);
}

void HarvestCutterQuorvane::TogglePainting()
{
    Active = !Active;
    if (!Active)
        return;
    // Without a platform the machine keeps the cutting points it had.
    if (PlatformComponent* p = platformer.get())
        noozes = p->CuttingPoints();
}

void HarvestCutterQuorvane::FrontLoaderHitch()
{
    PlatformComponent* p = platformer.get();
    if (!p)
        return;
    // isConnected is set before the mounting delay has run, so a second press within that second
    // lands here and calls the mount off.
    if (p->isConnected)
    {
        p->Unmount();
        return;
    }
    p->isConnected = true;
    p->connectedToItemName = gameObject()->name();
    p->ConnectoTo(*gameObject());
}

void HarvestCutterQuorvane::UnloadProduct()
{
    // Takes one frame's share, so it has to be called each frame to reach its rate: 50 a second at
    // 0.02 s removes 1.
    if (productStock > 0.0f)
        productStock -= Time::deltaTime * kUnloadRate;
    else
        productStock = 0.0f;
}

void HarvestCutterQuorvane::CollectNow()
{
    // Looks the manager up again, since there may have been none when Start ran.
    PlantManager* plants = plantManager ? plantManager.get() : PlantManager::Instance.get();
    if (!plants)
        return;
    std::vector<Vector3> points;
    // Points whose transform is gone are skipped; with none left the pass takes nothing.
    for (const Ref<Transform>& n : noozes)
        if (Transform* t = n.get())
            points.push_back(t->position());
    Collect(plants->plantDatas, points, destroyRadius, grainLiquidez, productStock, maxProductStock, positionsToRemove);
}

void HarvestCutterQuorvane::Update()
{
    ShowButton();
    if (WorkControlPressed() && AnswersWorkControl(WorkAnswer::Always, true, false))
        TogglePainting();
    // Both parts turn before the Active test, so the header also travels back to its rest pose
    // after the work is switched off.
    if (Transform* t = grainDeploy.get())
        TurnToward(*t, grainDeployOpened ? openedRotGrainDeploy : startRotGrainDeploy, kDeploySpeed);
    if (Transform* t = headerVisual.get())
        TurnToward(*t, Active ? rotateToWorkHeaderVisual : startHeaderVisual, kHeaderSpeed);
    if (!Active)
        return;
    // The frame that reaches the interval does not collect; the next one does. With 0.25 s and
    // frames of 0.1 s the timer goes 0.1, 0.2, 0.3 and the fourth frame collects. It stands still
    // while the machine is off.
    if (lastExecutionTime < executionInterval)
    {
        lastExecutionTime += Time::deltaTime;
        return;
    }
    lastExecutionTime = 0.0f;
    CollectNow();
}

// ---- the platform ----

void PlatformComponent::Reflect(TypeInfo<PlatformComponent>& type)
{
    // Name and GUID are registered but the target itself is not: the ConnectoTo that takes a name
    // finds the machine again from these two.
    type.Field("rootCategory", &PlatformComponent::rootCategory)
        .Field("category", &PlatformComponent::category)
        .Field("connectedToItemName", &PlatformComponent::connectedToItemName)
        .Field("connectedToItemGuid", &PlatformComponent::connectedToItemGuid)
        .Field("isConnected", &PlatformComponent::isConnected);
}

void PlatformComponent::Awake()
{
    if (!rb)
        rb = GetComponent<Rigidbody>();
}

std::string PlatformComponent::GuidOf(const GameObject& machine)
{
    // A vehicle record decides alone: if its GUID is empty the result is empty, even when there is
    // an implement record as well.
    if (auto* v = machine.GetComponent<VehicleStats>())
        return v->guid;
    if (auto* t = machine.GetComponent<TrailerImplementStats>())
        return t->guid;
    return {};
}

std::vector<Ref<Transform>> PlatformComponent::CuttingPoints() const
{
    std::vector<Ref<Transform>> out;
    // Without a "Noozes" child the list is empty, and a harvester switched on with it collects
    // nothing.
    if (Transform* n = transform()->Find("Noozes"))
        for (int i = 0; i < n->childCount(); ++i)
            out.emplace_back(n->GetChild(i));
    return out;
}

void PlatformComponent::ConnectoTo(const std::string& connectTo)
{
    // The map's own record names the machine; a GUID, when it was saved, tells two of one model apart.
    GameObject* target = nullptr;
    // An empty GUID must not be compared, because GuidOf also gives an empty string for machines
    // without a record and would match the first such machine.
    if (!connectedToItemGuid.empty())
    {
        for (HarvestCutterQuorvane* h : FindObjectsOfType<HarvestCutterQuorvane>())
            if (GuidOf(*h->gameObject()) == connectedToItemGuid)
                target = h->gameObject();
        for (Trailler_Quorvane* t : FindObjectsOfType<Trailler_Quorvane>())
            if (!target && GuidOf(*t->gameObject()) == connectedToItemGuid)
                target = t->gameObject();
    }
    // Also reached when a GUID was saved but no machine carries it. If the name finds nothing
    // either, the platform stays as it is.
    if (!target)
        target = FirstNamed(connectTo);
    if (!target)
        return;
    ConnectoTo(*target);
}

void PlatformComponent::ConnectoTo(GameObject& target)
{
    // At most one mount is pending: a second call during the delay drops the first, and the
    // platform goes to the later target.
    StopCoroutine(mounting_);
    target_ = &target;
    mounting_ = StartCoroutine(Mount(Ref<GameObject>(&target)));
}

Routine PlatformComponent::Mount(Ref<GameObject> target)
{
    co_await WaitForSeconds{kMountDelay};
    // The target is held as a Ref across the wait and looked up afterwards, since it may have been
    // destroyed meanwhile.
    GameObject* g = target.get();
    if (!g)
        co_return;
    Transform* at = FindDescendant(g->transform(), kMountPoint);
    if (!at)
    {
        Log::Warning(std::string("Objeto '") + kMountPoint + "' não encontrado em " + g->name());
        co_return;
    }
    // Kinematic from here on, so that physics does not pull the platform off the mount point it is
    // about to hang from.
    if (Rigidbody* body = rb.get())
        body->isKinematic = true;
    // The world pose is dropped and the local one zeroed, so the platform snaps exactly onto the
    // mount point wherever it stood before.
    transform()->SetParent(at, false);
    transform()->SetLocalPosition(Vector3::zero());
    transform()->SetLocalRotation(Quaternion::identity());
    connectedToItemName = g->name();
    connectedToItemGuid = GuidOf(*g);
    // On a harvester it is that harvester's platform, whichever road mounted it (its button or a reload).
    if (auto* h = g->GetComponent<HarvestCutterQuorvane>())
    {
        // A trailer does not set isConnected, so a platform carried on one can still be offered to
        // a harvester whose front touches it.
        isConnected = true;
        h->platformer = this;
    }
}

void PlatformComponent::Unmount()
{
    // Stopped first, or a mount still waiting out its delay would attach the platform again after
    // it was released. The harvester's platformer is left alone, so its button can mount the same
    // platform again.
    StopCoroutine(mounting_);
    isConnected = false;
    connectedToItemName.clear();
    connectedToItemGuid.clear();
    target_ = nullptr;
    transform()->SetParent(nullptr, true);
    if (Rigidbody* body = rb.get())
        body->isKinematic = false;
}

void PlatformComponent::OnTriggerEnter(Collider* other)
{
    // Enter comes last in the test, so contacts with other tags, or made while connected, are not
    // counted.
    if (isConnected || !other || !other->gameObject()->CompareTag(kFrontTag) || !fronts_.Enter(other))
        return;
    if (auto* h = other->GetComponentInParent<HarvestCutterQuorvane>(true))
    {
        // A harvester's front just offers the platform; the mount waits for the button. A trailer
        // has no such step and gets it straight away, searched for its mount point from the root
        // down.
        h->platformer = this;
        return;
    }
    if (other->GetComponentInParent<Trailler_Quorvane>(true))
        ConnectoTo(*other->transform()->root()->gameObject());
}

void PlatformComponent::OnTriggerExit(Collider* other)
{
    // Exit runs before isConnected is looked at, so a front that leaves while the platform is
    // mounted is still taken out of the count.
    if (!other || !fronts_.Exit(other) || isConnected)
        return;
    auto* h = other->GetComponentInParent<HarvestCutterQuorvane>(true);
    if (!h || !other->gameObject()->CompareTag(kFrontTag))
        return;
    transform()->SetParent(nullptr, true);
    // Another platform may have come in range since, and that one must not be cleared.
    if (h->platformer.get() == this)
        h->platformer = nullptr;
    if (Rigidbody* body = rb.get())
        body->isKinematic = false;
}

// ---- the spout ----

void HarvestDeploy::Reflect(TypeInfo<HarvestDeploy>& type)
{
    type.Field("harvestCutterQuorvane", &HarvestDeploy::harvestCutterQuorvane)
        .Field("renderer", &HarvestDeploy::renderer)
        .Field("collider", &HarvestDeploy::collider);
}

void HarvestDeploy::Start()
{
    // References set beforehand are kept; the gaps are filled from the parents and from this
    // object.
    if (!harvestCutterQuorvane)
        harvestCutterQuorvane = GetComponentInParent<HarvestCutterQuorvane>(true);
    if (!renderer)
        renderer = GetComponent<Renderer>();
    if (!collider)
        collider = GetComponent<Collider>();
}

void HarvestDeploy::Show(bool on)
{
    // The collider is the spout's trigger, so switching it off also stops contact events. Update
    // reads its enabled flag to tell whether the spout is dark.
    if (Renderer* r = renderer.get())
        r->SetEnabled(on);
    if (Collider* c = collider.get())
        c->SetEnabled(on);
}

void HarvestDeploy::OnTriggerEnter(Collider* other)
{
    if (!other || !contacts_.Enter(other))
        return;
    // Only a container takes product; a trailer that merely carries a platform is not one.
    if (auto* t = other->GetComponentInParent<Trailler_Quorvane>(true); t && t->IsContainer())
        ts = t;
}

void HarvestDeploy::OnTriggerExit(Collider* other)
{
    if (!other || !contacts_.Exit(other))
        return;
    // A trailer that drove away takes nothing more.
    if (auto* t = other->GetComponentInParent<Trailler_Quorvane>(true); t && ts.get() == t)
        ts = nullptr;
}

void HarvestDeploy::Update()
{
    HarvestCutterQuorvane* h = harvestCutterQuorvane.get();
    if (!h)
        return;
    Collider* c = collider.get();
    // Has to come before the trailer test: ts is null once the spout has gone dark, so further
    // down this would not be reached and the spout would stay off.
    if (c && !c->enabled() && h->productStock > 0.0f)
        Show(true); // stock again: the spout looks for trailers again
    Trailler_Quorvane* into = ts.get();
    if (!into)
        return;
    // Covers stock that ran out other than by pouring, for example through UnloadProduct.
    if (h->productStock <= 0.0f)
    {
        Show(false);
        // A switched-off trigger hears no departures, so it forgets what it touched.
        contacts_.Clear();
        ts = nullptr;
        return;
    }
    TrailerImplementStats* stats = into->Stats();
    if (!stats || !stats->seedType)
        return;
    const SeedType& load = *stats->seedType;
    if (RefusesOtherProduct(load, h->productName, TransferRoutes::PlatformHarvesterToTrailer))
    {
        if (HintLabel* hint = HintLabel::Instance.get())
            hint->ShowHint(Format("<color=red>Esse Trailler já possui {0}KG de {1}. Não pode abastecer um produto "
                                  "diferente.</color>",
                                  load.seedStock, ProductName(load)),
                           kHintSeconds);
        return;
    }
    if (load.seedStock >= stats->maxCapacity)
        return;
    // The transfer works between two SeedType loads, while the harvester keeps a bare name and
    // number. They are wrapped for the call, and what is left is copied back. At 250 a second a
    // frame of 0.02 s offers up to 5.
    SeedType stock;
    stock.seedName = h->productName;
    stock.seedStock = h->productStock;
    const TransferResult r = into->TakeFrom(stock, Time::deltaTime * kRate, TransferRoutes::PlatformHarvesterToTrailer);
    h->productStock = stock.seedStock;
    // The pour that empties the stock passes here and through the block below, which switches
    // lock_product on again; in the other order it would end up off.
    if (r.moved > 0.0f)
        if (GameObject* lock = into->lock_product.get(); lock && lock->activeSelf())
            lock->SetActive(false);
    if (h->productStock <= 0.0f)
    {
        h->productStock = 0.0f;
        if (GameObject* lock = into->lock_product.get())
            lock->SetActive(true);
        // Dark until there is stock again; switched on then, it finds a trailer still under it anew.
        Show(false);
        contacts_.Clear();
        ts = nullptr;
    }
}

// ---- belts and crates ----

void HarvestVegetables::Reflect(TypeInfo<HarvestVegetables>& type)
{
    type.Field("speedBelt", &HarvestVegetables::speedBelt)
        .Field("beltRenderer", &HarvestVegetables::beltRenderer)
        .Field("vegetableBeltRenderer", &HarvestVegetables::vegetableBeltRenderer)
        .Field("boxVegetable", &HarvestVegetables::boxVegetable)
        .Field("quantityTimeBox", &HarvestVegetables::quantityTimeBox)
        .Field("harvestCutterQuorvane", &HarvestVegetables::harvestCutterQuorvane)
        .Field("boxStartPos", &HarvestVegetables::boxStartPos)
        .Field("boxEndPos", &HarvestVegetables::boxEndPos);
}

void HarvestVegetables::Start()
{
    if (!harvestCutterQuorvane)
        harvestCutterQuorvane = GetComponentInParent<HarvestCutterQuorvane>(true);
}

void HarvestVegetables::Update()
{
    HarvestCutterQuorvane* h = harvestCutterQuorvane.get();
    if (!h || !h->Active)
        return;
    offset += speedBelt * Time::deltaTime;
    // The offset starts over at 0 rather than keeping the excess, which stays within one texture
    // repeat.
    if (offset >= 1.0f)
        offset = 0.0f;
    for (const Ref<Renderer>& belt : {beltRenderer, vegetableBeltRenderer})
        if (Renderer* r = belt.get())
            r->material()->SetTextureOffset("_BaseMap", {0.0f, offset});
    // The timer counts working time only, and stays at its limit until SendCrate resets it. A
    // crate therefore leaves about every 11 seconds by default: 10 of waiting and 1 of travel.
    if (timer < quantityTimeBox)
    {
        timer += Time::deltaTime;
        return;
    }
    // While a crate travels the timer is still full, so go is what prevents a new crate each
    // frame.
    if (!go && boxVegetable && boxStartPos && boxEndPos)
        StartCoroutine(SendCrate());
}

Routine HarvestVegetables::SendCrate()
{
    go = true;
    Transform* from = boxStartPos.get();
    GameObject* crate = Instantiate(*boxVegetable, from->position(), from->rotation(), from);
    Ref<GameObject> box(crate);
    auto* body = crate->GetComponent<Rigidbody>();
    // Moved by hand until it arrives, so physics must not act on it on the way.
    if (body)
        body->isKinematic = true;
    const Vector3 start = crate->transform()->position();
    for (float t = 0.0f; t < kCrateTravel; t += Time::deltaTime)
    {
        // Crate and end point are looked up again after each frame's wait, as either may be gone.
        // The end is read where it is now, so the crate follows a moving harvester.
        GameObject* g = box.get();
        Transform* to = boxEndPos.get();
        if (!g || !to)
            break;
        g->transform()->SetPosition(Vector3::Lerp(start, to->position(), t / kCrateTravel));
        co_await NextFrame{};
    }
    // The loop stops before the fraction reaches 1, so the last step is set here. A crate whose
    // end point vanished is still let go, where it is.
    if (GameObject* g = box.get())
    {
        if (Transform* to = boxEndPos.get())
            g->transform()->SetPosition(to->position());
        g->transform()->SetParent(nullptr, true);
        if (auto* b = g->GetComponent<Rigidbody>())
            b->isKinematic = false;
    }
    // Both are reset even if the crate was destroyed on its way; otherwise no further crate would
    // be sent.
    timer = 0.0f;
    go = false;
}
