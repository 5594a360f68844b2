#include "terrain/TerrainTypes.h"

#include "engine/reflect/TypeInfo.h"
#include "terrain/MapTerrain.h"

void RegisterTerrainTypes() { engine::RegisterType<MapTerrain>(); }
