/*
 * Registers the vehicle components with the engine and connects the save code to the vehicle
 * registry through hooks. The save side can then add, remove or leave a vehicle by calling a
 * function object, with the link to VehiclesChanger made here.
 */
#include "vehicles/VehicleTypes.h"

#include "core/SaveHooks.h"
#include "engine/reflect/TypeInfo.h"
#include "vehicles/CarCameraOrbit.h"
#include "vehicles/CarEffects.h"
#include "vehicles/DebugInfo.h"
#include "vehicles/FuelModule.h"
#include "vehicles/InputVehicles.h"
#include "vehicles/OilModule.h"
#include "vehicles/SimpleSkidmarks.h"
#include "vehicles/SimpleVehicleController.h"
#include "vehicles/SteeringWheelWidget.h"
#include "vehicles/VehicleStats.h"
#include "vehicles/VehiclesChanger.h"

void RegisterVehicleTypes()
{
    engine::RegisterType<InputVehicles>();
    engine::RegisterType<SimpleVehicleController>();
    engine::RegisterType<VehicleStats>();
    engine::RegisterType<FuelModule>();
    engine::RegisterType<OilModule>();
    engine::RegisterType<CarEffects>();
    engine::RegisterType<SimpleSkidmarks>();
    engine::RegisterType<CarCameraOrbit>();
    engine::RegisterType<SteeringWheelWidget>();
    engine::RegisterType<DebugInfo>();
    engine::RegisterType<VehiclesChanger>();

    // Each hook looks up Instance when it is called and captures nothing, so hooks may be set
    // before a registry exists and do nothing while there is none.
    SaveHooks& hooks = SaveHooks::Get();
    hooks.registerVehicle = [](engine::GameObject& g)
    {
        // An object without VehicleStats is harmless here, because RegisterVehicle ignores null.
        if (VehiclesChanger* registry = VehiclesChanger::Instance.get())
            registry->RegisterVehicle(g.GetComponent<VehicleStats>());
    };
    hooks.unregisterVehicle = [](engine::GameObject& g)
    {
        if (VehiclesChanger* registry = VehiclesChanger::Instance.get())
            registry->UnregisterVehicle(g.GetComponent<VehicleStats>());
    };
    hooks.exitVehicle = []
    {
        if (VehiclesChanger* registry = VehiclesChanger::Instance.get())
            registry->ExitVehicle();
    };
}
