/*
 * Registers the terrain components by type and connects the game's save hook to the ground map.
 */
#include "terrain/TerrainTypes.h"
#include "terrain/Mapa_UI.h"

#include "core/SaveHooks.h"
#include "engine/reflect/TypeInfo.h"
#include "terrain/IndexMapPainter.h"
#include "terrain/MapTerrain.h"
#include "terrain/MudSystem.h"
#include "terrain/SplatMapManager.h"

void RegisterTerrainTypes()
{
    engine::RegisterType<MapTerrain>();
    engine::RegisterType<SplatMapManager>();
    engine::RegisterType<IndexMapPainter>();
    engine::RegisterType<MudSystem>();
    engine::RegisterType<Mapa_UI>();
    SaveHooks::Get().saveTextureToBytes = []() -> engine::Routine
    {
        // The manager is looked up when the save runs, not at registration, so the hook follows
        // the current map and does nothing without one.
        if (SplatMapManager* m = SplatMapManager::Instance.get())
            co_await m->SaveTextureToBytes();
    };
}
