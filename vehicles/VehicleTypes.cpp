#include "vehicles/VehicleTypes.h"

#include "engine/reflect/TypeInfo.h"
#include "vehicles/CarEffects.h"
#include "vehicles/FuelModule.h"
#include "vehicles/InputVehicles.h"
#include "vehicles/OilModule.h"
#include "vehicles/SimpleVehicleController.h"
#include "vehicles/VehicleStats.h"

void RegisterVehicleTypes()
{
    engine::RegisterType<InputVehicles>();
    engine::RegisterType<SimpleVehicleController>();
    engine::RegisterType<VehicleStats>();
    engine::RegisterType<FuelModule>();
    engine::RegisterType<OilModule>();
    engine::RegisterType<CarEffects>();
}
