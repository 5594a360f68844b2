#include "app/GameTypes.h"

#include "core/CoreTypes.h"
#include "crops/CropsTypes.h"
>>>>>>> 53c2cdd (Wallet, phone, grain prices, shops with parking slots and the minimap; the default map gets a dealer, a seed and food shop and an ammunition counter)
#include "player/PlayerTypes.h"
#include "terrain/TerrainTypes.h"
#include "vehicles/VehicleTypes.h"
#include "world/WorldTypes.h"

void RegisterGameTypes()
{
    RegisterCoreTypes();
    RegisterTerrainTypes();
    RegisterVehicleTypes();
    RegisterWorldTypes();
    RegisterCropsTypes();
    RegisterPlayerTypes();
    RegisterImplementsTypes();
    RegisterEconomyTypes();
}
