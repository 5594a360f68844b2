/*
 * Single entry point that makes the listed vehicle types known to the engine's type registry, then
 * adds the gearbox preset loader and the engine sound clips.
 */
#include "vehicles/ExtraVehicleTypes.h"

#include "engine/reflect/TypeInfo.h"
#include "vehicles/CameraController.h"
#include "vehicles/CameraFollow.h"
#include "vehicles/CameraLookAtTarget.h"
#include "vehicles/EngineClips.h"
#include "vehicles/EngineSoundGenerator.h"
#include "vehicles/GearboxPresset.h"
#include "vehicles/ManualGear.h"
#include "vehicles/MobileButtonHandler.h"
#include "vehicles/MobileController.h"
#include "vehicles/MotoController.h"
#include "vehicles/MotoEngineSound.h"
#include "vehicles/MotoRider.h"
#include "vehicles/SimpleEngineSound.h"
#include "vehicles/SoundController.h"
#include "vehicles/VehicleCamera.h"

void RegisterExtraVehicleTypes()
{
    engine::RegisterType<VehicleCamera>();
    engine::RegisterType<CameraFollow>();
    engine::RegisterType<CameraLookAtTarget>();
    engine::RegisterType<CameraController>();
    engine::RegisterType<ManualGear>();
    engine::RegisterType<EngineSoundGenerator>();
    engine::RegisterType<SimpleEngineSound>();
    engine::RegisterType<SoundController>();
    engine::RegisterType<MotoController>();
    engine::RegisterType<MobileButtonHandler>();
    engine::RegisterType<MobileController>();
    engine::RegisterType<MotoEngineSound>();
    engine::RegisterType<MotoRider>();
    // The preset is an asset and not a component, so it registers a loader that turns a content
    // path into an object.
    GearboxPresset::RegisterLoader();
    // Clips are registered by a plain function, because they are sound data and have no type of
    // their own to reflect here.
    RegisterEngineClips();
}
