#include "vehicles/VehicleTypes.h"

#include "engine/reflect/TypeInfo.h"
#include "vehicles/CarCameraOrbit.h"
#include "vehicles/CarEffects.h"
#include "vehicles/DebugInfo.h"
#include "vehicles/FuelModule.h"
#include "vehicles/InputVehicles.h"
#include "vehicles/OilModule.h"
#include "vehicles/SimpleVehicleController.h"
#include "vehicles/SteeringWheelWidget.h"
#include "vehicles/VehicleStats.h"

void RegisterVehicleTypes()
{
    engine::RegisterType<InputVehicles>();
    engine::RegisterType<SimpleVehicleController>();
    engine::RegisterType<VehicleStats>();
    engine::RegisterType<FuelModule>();
    engine::RegisterType<OilModule>();
    engine::RegisterType<CarEffects>();
    engine::RegisterType<CarCameraOrbit>();
    engine::RegisterType<SteeringWheelWidget>();
    engine::RegisterType<DebugInfo>();
}
