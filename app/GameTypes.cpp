#include "app/GameTypes.h"

#include "core/CoreTypes.h"
#include "terrain/TerrainTypes.h"

void RegisterGameTypes()
{
    RegisterCoreTypes();
    RegisterTerrainTypes();
}
