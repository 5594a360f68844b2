/*
 * Carries a vehicle's record in and out of the save and runs its hours, fuel and oil while it is
 * driven. ApplyRecord fills the fields and modules, Update changes them frame by frame, and
 * CaptureRecord writes them back. The modules and the controller are looked up once by FindParts
 * and shared by all of these. A vehicle without a SimpleVehicleController falls through to the
 * motorcycle path.
 */
#include "vehicles/VehicleStats.h"

#include <algorithm>

#include "engine/runtime/Time.h"
#include "implements/Harvest.h"
#include "implements/PlatformHarvester.h"
#include "vehicles/MotoController.h"
#include "vehicles/SimpleVehicleController.h"

using namespace engine;

void VehicleStats::Reflect(TypeInfo<VehicleStats>& type)
{
    type.Field("isActive", &VehicleStats::isActive)
        .Field("sellableTypes", &VehicleStats::sellableTypes)
        .Field("enterExitPoints", &VehicleStats::enterExitPoints)
        .Field("prefabName", &VehicleStats::prefabName)
        .Field("category", &VehicleStats::category)
        .Field("guid", &VehicleStats::guid)
        .Field("workedHours", &VehicleStats::workedHours)
        .Field("damage", &VehicleStats::damage)
        .Field("isOwned", &VehicleStats::isOwned)
        .Field("headCam", &VehicleStats::headCam)
        .Field("reflectionRenderes", &VehicleStats::reflectionRenderes)
        .Field("extrasThings", &VehicleStats::extrasThings)
        .Method("ShowExtraThings", &VehicleStats::ShowExtraThings)
        .Method("SetActive", &VehicleStats::SetActive);
}

// Safe to repeat, as it only looks the components up again. ApplyRecord calls it too, so a record
// can be applied without relying on Awake or Start having run.
void VehicleStats::FindParts()
{
    fuelModule = GetComponent<FuelModule>();
    oilModule = GetComponent<OilModule>();
    vehicle = GetComponent<SimpleVehicleController>();
    motoController = GetComponent<MotoController>();
}

void VehicleStats::Awake() { FindParts(); }

void VehicleStats::Start()
{
    FindParts();
    // Brings the extras in line with the initial isActive, which may come from the scene.
    ShowExtraThings(isActive);
}

// Leaves isActive alone; whoever seats or removes the driver sets both.
void VehicleStats::ShowExtraThings(bool state)
{
    for (const Ref<Transform>& t : extrasThings)
        if (Transform* x = t.get())
            x->gameObject()->SetActive(state);
}

void VehicleStats::ApplyRecord(const VehicleLoad& record, SpawnReason reason)
{
    FindParts();
    prefabName = record.prefabName.value_or(prefabName);
    category = record.category.value_or(category);
    // Unlike the name and category, a missing guid is not kept from before but becomes empty.
    guid = record.Guid.value_or(std::string());
    isOwned = record.isOwned;
    // A bought vehicle starts at zero hours and returns early, so damage, fuel, oil and load keep
    // the values the object already has.
    if (reason == SpawnReason::Bought)
    {
        workedHours = 0;
        return;
    }
    workedHours = record.workedHours;
    damage = record.damage;
    if (FuelModule* fuel = fuelModule.get())
        fuel->amount = record.fuel;
    if (OilModule* oil = oilModule.get())
        oil->amount = record.oil;
    if (Harvest* combine = GetComponent<Harvest>())
        combine->SetTank(record.seedType_Harvest);
    // A platform harvester's stock rides in the same slot.
    if (auto* potatoes = GetComponent<HarvestCutterQuorvane>(); potatoes && record.seedType_Harvest)
    {
        // A missing or empty name keeps the harvester's own product, while the stock is still
        // taken, with negative amounts raised to 0.
        if (record.seedType_Harvest->seedName && !record.seedType_Harvest->seedName->empty())
            potatoes->productName = *record.seedType_Harvest->seedName;
        potatoes->productStock = std::max(0.0f, record.seedType_Harvest->seedStock);
    }
}

void VehicleStats::CaptureRecord(VehicleLoad& record) const
{
    record.workedHours = workedHours;
    record.damage = damage;
    if (const FuelModule* fuel = fuelModule.get())
        record.fuel = fuel->amount;
    if (const OilModule* oil = oilModule.get())
        record.oil = oil->amount;
    // A combine's tank is the record's own object from here on, like an implement's load.
    const Harvest* combine = GetComponent<Harvest>();
    // A vehicle without a tank clears the slot, so no old load stays in the record.
    record.seedType_Harvest = combine ? combine->seedType_ : nullptr;
    if (const auto* potatoes = GetComponent<HarvestCutterQuorvane>())
    {
        // The harvester keeps plain fields, not a SeedType, so a new object is built on each
        // capture and later changes to the stock do not reach the record.
        auto stock = std::make_shared<SeedType>();
        stock->seedName = potatoes->productName;
        stock->seedStock = potatoes->productStock;
        record.seedType_Harvest = std::move(stock);
    }
}

void VehicleStats::Update()
{
    if (!isActive)
        return;
    SimpleVehicleController* car = vehicle.get();
    const float dt = Time::deltaTime;
    if (car && car->isActive)
    {
        // 60 s of driving plus one frame make a worked hour.
        if (tick < 60.0f)
            tick += dt;
        else
        {
            // The time past 60 is dropped, not carried over into the next hour.
            tick = 0.0f;
            ++workedHours;
        }
    }
    if (!car)
    {
        if (MotoController* moto = motoController.get())
            RunMotorcycle(*moto);
        return;
    }
    Rigidbody* body = car->rb.get();
    if (FuelModule* fuel = fuelModule.get())
    {
        if (fuel->amount > 0.0f)
        {
            fuel->Consume(car->engineRunning, car->vehicleMaxPowerHP, car->vehicleGeneratedPower, car->currentSpeed);
            // Undoes the drag of 3 set below when the tank ran dry, so a refuelled vehicle rolls
            // freely again. It applies to any drag above 1.
            if (body && body->drag > 1.0f)
                body->drag = 0.0f;
        }
        else if (car->isActive && car->engineRunning)
        {
            // Running dry stops the engine and raises the drag, which slows the coasting body.
            car->StopVehicle();
            if (body)
                body->drag = 3.0f;
        }
    }
    if (OilModule* oil = oilModule.get())
    {
        // Running out of oil stops the engine too but leaves the drag as it is.
        if (oil->HasOil())
            oil->Consume(car->engineRunning, car->vehicleMaxPowerHP);
        else if (car->isActive && car->engineRunning)
            car->StopVehicle();
    }
}

void VehicleStats::RunMotorcycle(MotoController& moto)
{
    // No worked hours; fuel and oil burn by the engine's torque while it moves.
    EngineSettings& engine = moto.engineSettings;
    const bool moving = moto.currentSpeed > 0.0f;
    if (FuelModule* fuel = fuelModule.get())
    {
        // Torque stands in for the power figures: the first value is the full torque, the second
        // is scaled by the throttle axis, so half throttle at torque 80 passes 80 and 40.
        if (fuel->amount > 0.0f)
            fuel->Consume(moving, engine.torque, engine.torque * moto.customAccelerationAxis, moto.currentSpeed);
        else if (engine.engineRuning)
            moto.StopVehicle();
    }
    if (OilModule* oil = oilModule.get())
    {
        if (oil->HasOil())
            oil->Consume(moving, engine.torque);
        else if (engine.engineRuning)
            moto.StopVehicle();
    }
}
