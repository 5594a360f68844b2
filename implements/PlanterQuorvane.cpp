/*
 * Sows crops and paints the ground under a coupled planter. Each frame Update runs SowingPass,
 * which casts a ray down, checks the ground colour and the seed stock, and uses two separate
 * travel distances to decide when to paint and when SowStep plants under the nozzles. The seed
 * itself belongs to the TrailerImplementStats component and is reached through Load. While
 * uncoupled, FixedUpdate hands the body to the parked hold instead.
 */
#include "implements/PlanterQuorvane.h"

#include <algorithm>
#include <cmath>

#include "core/FarmManager.h"
#include "core/WeatherManager.h"
#include "crops/GrassManager.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Time.h"
#include "engine/text/Format.h"
#include "engine/text/Random.h"
#include "engine/ui/Toast.h"
#include "implements/ImplementWork.h"
#include "implements/TrailerImplementStats.h"
#include "implements/Trailler_Quorvane.h"
#include "terrain/IndexMapPainter.h"
#include "terrain/SplatMapManager.h"
#include "vehicles/SimpleVehicleController.h"

using namespace engine;

void PlanterQuorvane::Reflect(TypeInfo<PlanterQuorvane>& type)
{
    type.Field("rootCategory", &PlanterQuorvane::rootCategory)
        .Field("category", &PlanterQuorvane::category)
        .Field("allowPainting", &PlanterQuorvane::allowPainting)
        .Field("rayPos", &PlanterQuorvane::rayPos)
        .Field("painterTerrain", &PlanterQuorvane::painterTerrain)
        .Field("sizeX", &PlanterQuorvane::sizeX)
        .Field("sizeY", &PlanterQuorvane::sizeY)
        .Field("scale", &PlanterQuorvane::scale)
        .Field("planterNozzle", &PlanterQuorvane::planterNozzle)
        .Field("plantDepth", &PlanterQuorvane::plantDepth)
        .Field("seedLiquidez", &PlanterQuorvane::seedLiquidez)
        .Field("trailler_Quorvane", &PlanterQuorvane::trailler_Quorvane)
        .Field("seedStockIcon", &PlanterQuorvane::seedStockIcon)
        .Field("OnImplementOn", &PlanterQuorvane::OnImplementOn)
        .Field("OnImplementOff", &PlanterQuorvane::OnImplementOff)
        .Field("TargetColors", &PlanterQuorvane::TargetColors)
        .Field("tolerance", &PlanterQuorvane::tolerance)
        .Method("SetPainting", &PlanterQuorvane::SetPainting)
        .Method("TogglePainting", &PlanterQuorvane::TogglePainting);
}

void PlanterQuorvane::Awake()
{
    body_ = GetComponent<Rigidbody>();
    stats = GetComponent<TrailerImplementStats>();
    // A reference set in the scene data wins; the lookup on this object only fills a gap.
    if (!trailler_Quorvane)
        trailler_Quorvane = GetComponent<Trailler_Quorvane>();
}

void PlanterQuorvane::Start()
{
    // The brush object stays inactive until TogglePainting switches the planter on.
    if (IndexMapPainter* painter = painterTerrain.get())
        painter->gameObject()->SetActive(false);
    ShowSeedIcon(false);
    if (!stats)
        stats = GetComponent<TrailerImplementStats>();
}

// Null when there is no stats component or it has no seed, so callers test the result before use.
SeedType* PlanterQuorvane::Load() const
{
    TrailerImplementStats* s = stats.get();
    return s ? s->seedType.get() : nullptr;
}

bool PlanterQuorvane::IsCoupled() const
{
    // Coupling is read from the trailer component's controller each time; the planter keeps no
    // copy that could go stale.
    const Trailler_Quorvane* face = trailler_Quorvane.get();
    return face && face->controller;
}

TransferResult PlanterQuorvane::FillPlanter(SeedType& from, float kg)
{
    SeedType* load = Load();
    if (!load)
        return {};
    // A non-null load already proves that stats exists, so maxCapacity can be read without another
    // test.
    TransferResult r = Transfer(from, *load, stats->maxCapacity, kg, TransferRoutes::SeedBagToPlanter);
    if (r.moved > 0.0f)
        ShowSeedIcon(false);
    return r;
}

void PlanterQuorvane::Update()
{
    // Taken once, so sowing and the work control judge the same state. The toggle comes after the
    // pass, so a press changes sowing from the next frame on.
    const bool coupled = IsCoupled();
    if (coupled)
        SowingPass();
    // The work control is one flag for the whole map: every coupled planter answers it, driven or not.
    if (WorkControlPressed() && AnswersWorkControl(WorkAnswer::WhileCoupled, coupled, false))
        TogglePainting();
}

void PlanterQuorvane::FixedUpdate()
{
    // Parked on its stand it stays where it was left: the wheels and the stand alone let it creep.
    Rigidbody* rb = body_.get();
    if (!rb || IsCoupled())
        return;
    parked_.Step(*rb, Time::fixedDeltaTime);
}

void PlanterQuorvane::SowingPass()
{
    if (!allowPainting)
        return;
    Transform* origin = rayPos ? rayPos.get() : transform();
    FarmManager* farm = FarmManager::instance.get();
    const LayerMask terrain = farm ? farm->terrainLayer : LayerMask::Everything();
    if (!Physics::Raycast(origin->position(), Vector3::down(), hit, kRayLength, terrain))
        return;
    SeedType* load = Load();
    const float stock = load ? load->seedStock : 0.0f;
    // The colour test stands first, so pixelColor is refreshed even with an empty load. Away from
    // sowable ground the icon still warns of a stock below 1: at 0.5 it shows, at 50 it hides.
    if (!GetPixelColor(hit.textureCoord) || stock <= 0.0f)
    {
        ShowSeedIcon(stock < 1.0f);
        return;
    }
    // lastPosPainter moves only when a stroke is made, so short moves over several frames add up
    // until they pass the step.
    if (Vector3::Distance(hit.point, lastPosPainter) > kPaintStep)
    {
        if (IndexMapPainter* painter = painterTerrain.get())
            painter->UseThisFromHit(hit);
        lastPosPainter = hit.point;
    }
    // plantDepth acts as the travel between two sowing steps, not as a depth. At 0.5, with 0.2
    // covered per frame in a straight line, the third frame sows at 0.6.
    if (Vector3::Distance(hit.point, lastPos) > plantDepth)
    {
        lastPos = hit.point;
        SowStep();
    }
}

void PlanterQuorvane::SowStep()
{
    SeedType* load = Load();
    FarmManager* farm = FarmManager::instance.get();
    GrassManager* crops = GrassManager::Instance.get();
    const LayerMask terrain = farm ? farm->terrainLayer : LayerMask::Everything();
    // Without a farm manager the planter type falls back to 0.
    const int grid = farm ? static_cast<int>(farm->gameData.planterType) : 0;
    const WeatherManager* weather = WeatherManager::Instance.get();
    const bool raining = weather && weather->rainIntensity > kRainThreshold;
    const std::string seed = load ? ProductName(*load) : std::string();
    for (const Ref<Transform>& ref : planterNozzle)
    {
        Transform* nozzle = ref.get();
        RayHit ground;
        // Each nozzle finds its own ground, so a row that hangs past the terrain is skipped while
        // the others still sow.
        if (!nozzle || !Physics::Raycast(nozzle->position(), Vector3::down(), ground, kRayLength, terrain))
            continue;
        if (raining)
        {
            // In rain each row sows on an even draw only.
            noPlantRain = Random::Range(0, 10);
            if (noPlantRain % 2 == 1)
                continue;
        }
        else
            noPlantRain = 2;
        Vector3 point;
        // A planter type that PlantPoint does not know gives no point, and the row is skipped.
        if (!PlantPoint(grid, ground.point, point))
            continue;
        if (crops)
            crops->AddCulture(point, -1, seed, kPlantSpacing);
    }
    // One step spends the same seed however many rows sowed; the load never goes below empty.
    if (load)
        load->seedStock = std::max(0.0f, load->seedStock - seedLiquidez);
}

bool PlanterQuorvane::GetPixelColor(Vector2 uv)
{
    SplatMapManager* map = SplatMapManager::Instance.get();
    // Compared on each call so that a swapped map is picked up; if the map manager is gone, the
    // last texture stays in use.
    if (map && map->indexMapTexture != texture)
        texture = map->indexMapTexture; // kept, but a reloaded map replaces it
    if (!texture || texture->width() <= 0 || texture->height() <= 0)
        return false;
    // u or v of exactly 1 (the map's far edge) reads the last texel, not one past it.
    const int w = texture->width(), h = texture->height();
    const int x = std::clamp(static_cast<int>(uv.x * static_cast<float>(w)), 0, w - 1);
    const int y = std::clamp(static_cast<int>(uv.y * static_cast<float>(h)), 0, h - 1);
    pixelColor = texture->GetPixel(x, y);
    for (const Color& target : TargetColors)
    {
        // The distance is the sum of the three channel differences, with alpha left out. A pixel
        // of 0.53, 0.42, 0.31 against a target of 0.5, 0.4, 0.3 gives 0.06, which passes a
        // tolerance of 0.1.
        colorDifference = std::fabs(pixelColor.r - target.r) + std::fabs(pixelColor.g - target.g) +
                          std::fabs(pixelColor.b - target.b);
        if (colorDifference <= tolerance)
            return true;
    }
    // An empty TargetColors list also ends here, so such a planter finds no sowable ground.
    return false;
}

// Changes the flag alone; the events, brush and icon are handled by TogglePainting.
void PlanterQuorvane::SetPainting(bool state) { allowPainting = state; }

void PlanterQuorvane::TogglePainting()
{
    const bool wasOn = allowPainting;
    // Flipped before the events fire, so a listener that reads allowPainting sees the new state.
    allowPainting = !allowPainting;
    if (wasOn)
        OnImplementOff.Invoke();
    else
        OnImplementOn.Invoke();
    // Brush sizes are set for a 1024 map, which is also the assumed side when there is no map
    // manager, giving a scale of 1.
    const int side = SplatMapManager::Instance ? SplatMapManager::Instance->textureSize : 1024;
    scale = static_cast<float>(side) / 1024.0f;
    if (IndexMapPainter* painter = painterTerrain.get())
    {
        painter->brushWidth = BrushSide(side, sizeX);
        painter->brushHeight = BrushSide(side, sizeY);
        painter->gameObject()->SetActive(allowPainting);
    }
    SeedType* load = Load();
    const float stock = load ? load->seedStock : 0.0f;
    if (allowPainting)
        Toast::Show(Format("Plantadeira Ligada\nEstoque:{0}={1}", load ? ProductName(*load) : std::string(), stock));
    // Switching off hides the icon whatever the stock.
    ShowSeedIcon(allowPainting && stock < 1.0f);
}

void PlanterQuorvane::ShowSeedIcon(bool on)
{
    if (GameObject* icon = seedStockIcon.get())
        icon->SetActive(on);
}

Vector3 PlanterQuorvane::QuantizeToGridOne(const Vector3& point)
{
    // Rounds up to whole units and keeps the height: x 2.1 becomes 3, and -1.5 becomes -1.
    return {std::ceil(point.x), point.y, std::ceil(point.z)};
}

Vector3 PlanterQuorvane::QuantizeToHalfGrid(const Vector3& point)
{
    // Doubling, rounding and halving snaps to steps of 0.5: 2.3 goes to 4.6, then 5, then 2.5.
    return {Mathf::Round(point.x * 2.0f) / 2.0f, point.y, Mathf::Round(point.z * 2.0f) / 2.0f};
}

Vector3 PlanterQuorvane::QuantizeExact(const Vector3& point) { return point; }

// Picks the snapping for the planter type; for an unknown type it returns false and leaves out
// untouched.
bool PlanterQuorvane::PlantPoint(int planterType, const Vector3& ground, Vector3& out)
{
    switch (planterType)
    {
    case static_cast<int>(PlanterType::NoRowCrop):
        out = QuantizeToGridOne(ground);
        return true;
    case static_cast<int>(PlanterType::SimpleRowCrop):
        out = QuantizeToHalfGrid(ground);
        return true;
    case static_cast<int>(PlanterType::RowCrop):
        out = QuantizeExact(ground);
        return true;
    default:
        return false;
    }
}

int PlanterQuorvane::BrushSide(int textureSize, int size)
{
    // Converted to float before dividing, since integer division would lose the fraction: side
    // 1536 with size 4 gives 1.5 * 4 = 6, not 4.
    return static_cast<int>(Mathf::Round(static_cast<float>(textureSize) / 1024.0f * static_cast<float>(size)));
}
