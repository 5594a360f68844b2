/*
 * Registers the settings screen, the mod importers, the ads components and the asset-pack label
 * with the engine's type registry, one call per type and no other work. A new menu component needs
 * its header included here and its own RegisterType line.
 */
#include "menus/MenusTypes.h"

#include "engine/reflect/TypeInfo.h"
#include "menus/MenuConfigs.h"
// Mods, ads and the asset-pack label.
#include "menus/Advertising.h"
#include "menus/FileExplorer.h"
#include "menus/GLTFLoader.h"
#include "menus/LoadAssetBundles.h"
#include "menus/ModBay.h"
#include "menus/VehicleModLoader.h"

void RegisterMenusTypes()
{
    engine::RegisterType<MenuConfigs>();
    // Mods, ads and the asset-pack label.
    engine::RegisterType<GLTFLoader>();
    engine::RegisterType<FileExplorer>();
    engine::RegisterType<VehicleModLoader>();
    engine::RegisterType<ImplementsModLoader>();
    engine::RegisterType<AdsEvents>();
    engine::RegisterType<AdNetworkAManager>();
    engine::RegisterType<ShowAds>();
    engine::RegisterType<Banner3D>();
    engine::RegisterType<LoadAssetBundles>();
    engine::RegisterType<ModBay>();
}
