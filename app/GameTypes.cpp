/*
 * Gathers the modules' type registration into one call, which must come before scenes or templates
 * that name those types are loaded.
 */
#include "app/GameTypes.h"

#include "core/CoreTypes.h"
#include "crops/CropsTypes.h"
#include "economy/EconomyTypes.h"
#include "gps/GpsTypes.h"
#include "implements/ImplementsTypes.h"
#include "livestock/LivestockTypes.h"
#include "livestock/WildlifeTypes.h"
#include "menus/MenusTypes.h"
#include "player/PlayerTypes.h"
#include "terrain/TerrainTypes.h"
#include "vehicles/ExtraVehicleTypes.h"
#include "vehicles/VehicleTypes.h"
#include "world/RadioTypes.h"
#include "world/WorldTypes.h"

// Can run more than once in a process, since benchmark scenes call it each time they are built, so
// a register function added here must tolerate repeats.
void RegisterGameTypes()
{
    RegisterCoreTypes();
    RegisterTerrainTypes();
    RegisterVehicleTypes();
    RegisterExtraVehicleTypes();
    RegisterWorldTypes();
    RegisterCropsTypes();
    RegisterPlayerTypes();
    RegisterImplementsTypes();
    RegisterEconomyTypes();
    RegisterLivestockTypes();
    RegisterRadioTypes();
    RegisterMenusTypes();
    RegisterGpsTypes();
    RegisterWildlifeTypes();
}
