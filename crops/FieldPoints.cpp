/*
 * Two components that act on the crop store by position. FlatCulturePoint checks at intervals,
 * bends the plants around it by half and starts a coroutine that lays the same spot flat later.
 * AutoPlanter waits for the store's first load, then casts rays down over a grid and asks the
 * store for a plant at each hit. Both look the store up when they need it and do nothing without
 * one.
 */
#include "crops/FieldPoints.h"

#include "core/FarmManager.h"
#include "crops/GrassManager.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "vehicles/SimpleVehicleController.h"

using namespace engine;

namespace
{
// A scene without a farm manager counts as having the option off.
bool TyresFlatten()
{
    const FarmManager* farm = FarmManager::instance.get();
    return farm && farm->gameData.TireDieCultures;
}
} // namespace

void FlatCulturePoint::Reflect(TypeInfo<FlatCulturePoint>& type)
{
    type.Field("vehicleController", &FlatCulturePoint::vehicleController)
        .Field("useInPlayerControl", &FlatCulturePoint::useInPlayerControl)
        .Field("checkInterval", &FlatCulturePoint::checkInterval)
        .Field("radius", &FlatCulturePoint::radius);
}

void FlatCulturePoint::Start()
{
    if (!vehicleController && !useInPlayerControl)
        vehicleController = GetComponentInParent<SimpleVehicleController>();
}

void FlatCulturePoint::Update()
{
    if (!useInPlayerControl)
    {
        const SimpleVehicleController* v = vehicleController.get();
        if (!v || !v->isActive || v->currentSpeed < kMinSpeed)
            return;
    }
    if (Time::time < static_cast<double>(checkInterval))
        return;
    // A check at 3.2 s sets the next one to 3.7 s. The time moves on even when the option is off,
    // so the option is read at most once per interval.
    checkInterval = static_cast<float>(Time::time) + kInterval;
    if (!TyresFlatten())
        return;
    GrassManager* crops = GrassManager::Instance.get();
    if (!crops)
        return;
    // The position is copied now because the point will have moved on by the time the coroutine
    // flattens the spot.
    const Vector3 at = transform()->position();
    crops->ResetCultureRotation(at, radius, transform()->rotation(), {-45.0f, 0.0f, 0.0f});
    StartCoroutine(FlattenLater(at));
}

Routine FlatCulturePoint::FlattenLater(Vector3 at)
{
    co_await WaitForSeconds(kFlatDelay);
    // The option and the store are looked up again, as either may have changed during the wait.
    if (!TyresFlatten())
        co_return;
    if (GrassManager* crops = GrassManager::Instance.get())
        crops->ResetCultureRotation(at, radius, transform()->rotation(), {-90.0f, 0.0f, 0.0f});
}

void AutoPlanter::Reflect(TypeInfo<AutoPlanter>& type) { type.Field("m_MeshRenderer", &AutoPlanter::m_MeshRenderer); }

void AutoPlanter::Start()
{
    if (!m_MeshRenderer)
        m_MeshRenderer = GetComponent<MeshRenderer>();
    StartCoroutine(PlantAfterLoad());
}

Routine AutoPlanter::PlantAfterLoad()
{
    // Planting before the load would be thrown away by it; planting after every load would refill the
    // spots the player has harvested. So: once the store's first load is over, and only on a new map.
    co_await WaitUntil(
        []
        {
            const GrassManager* crops = GrassManager::Instance.get();
            return !crops || crops->loadDone();
        });
    // The wait also ends when there is no store, so the pointer has to be tested again.
    GrassManager* crops = GrassManager::Instance.get();
    if (crops && crops->startedWithoutFile() && PlantNow() > 0)
        crops->SaveCultureData(); // on file at once: the next start finds them and plants nothing
}

int AutoPlanter::PlantNow()
{
    // The store ignores AddCulture while it is loading, so this gives plants only once loadDone()
    // is true.
    GrassManager* crops = GrassManager::Instance.get();
    const MeshRenderer* renderer = m_MeshRenderer.get();
    if (!crops || !renderer)
        return 0;
    const Bounds b = renderer->bounds();
    const Vector3 lo = b.min(), hi = b.max();
    const FarmManager* farm = FarmManager::instance.get();
    const LayerMask ground = farm ? farm->terrainLayer : LayerMask::Everything();
    int asked = 0;
    // Whole steps from the lower corner, counted so no float sum drifts past the far edge.
    const int nx = static_cast<int>((hi.x - lo.x) / 1.0f), nz = static_cast<int>((hi.z - lo.z) / 1.0f);
    // Both ends count: a 3.5 m side gives nx = 3 and four columns, at 0, 1, 2 and 3 m.
    for (int i = 0; i <= nx; ++i)
        for (int k = 0; k <= nz; ++k)
        {
            // The ray starts 10 m above the box and is 100 m long, so it finds ground down to 90 m
            // below the box's top.
            const Vector3 from(lo.x + static_cast<float>(i), hi.y + 10.0f, lo.z + static_cast<float>(k));
            RayHit hit;
            if (!Physics::Raycast(from, Vector3::down(), hit, 100.0f, ground))
                continue;
            crops->AddCulture(hit.point, kStage, "Soja", kSpacing);
            // Counts ground hits, not new plants: AddCulture refuses a spot with a neighbour
            // within kSpacing and does not report it.
            ++asked;
        }
    return asked;
}
