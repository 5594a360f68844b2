/*
 * Makes the implement components known to the engine's type registry and fills three hooks in the
 * save and clock code, so that code can reach the silage and map managers without holding a
 * pointer to either. Each hook looks its manager up through the static Instance when it runs, not
 * when it is set. Registration can therefore happen before a manager exists, and a map without
 * that manager makes the hook do nothing.
 */
#include "implements/ImplementsTypes.h"

#include "core/ClockHooks.h"
#include "core/SaveHooks.h"
#include "engine/reflect/TypeInfo.h"
#include "implements/CutterPlatform.h"
#include "implements/DeployMechanism.h"
#include "implements/Ensiladeira.h"
#include "implements/FixedImplementsQuorvane.h"
#include "implements/FrontLoader.h"
#include "implements/Harvest.h"
#include "implements/HitchModule.h"
#include "implements/HitchPoints.h"
#include "implements/MapManager.h"
#include "implements/PlanterQuorvane.h"
#include "implements/PlatformHarvester.h"
#include "implements/PlowSystem.h"
#include "implements/RotateObject.h"
#include "implements/SilageManager.h"
#include "implements/SiloDeploy.h"
#include "implements/SiloManager.h"
#include "implements/Sprayers.h"
#include "implements/TemporaryStock.h"
#include "implements/TrailerImplementStats.h"
#include "implements/Trailler_Quorvane.h"

void RegisterImplementsTypes()
{
    engine::RegisterType<TrailerImplementStats>();
    engine::RegisterType<HitchPoints>();
    engine::RegisterType<HitchModule>();
    engine::RegisterType<Trailler_Quorvane>();
    engine::RegisterType<FixedImplementsQuorvane>();
    engine::RegisterType<RotateObject>();
    engine::RegisterType<PlanterQuorvane>();
    engine::RegisterType<SiloManager>();
    engine::RegisterType<SiloDeploy>();
    engine::RegisterType<TemporaryStock>();

    engine::RegisterType<SilageManager>();
    SaveHooks::Get().adoptSilageMaps = [](std::shared_ptr<SilageDictionary> maps, bool buildVisuals)
    {
        // The lambda owns its share of the maps. With a manager present the share is moved on;
        // without one it is released when the lambda returns.
        if (SilageManager* m = SilageManager::Instance.get())
            m->Adopt(std::move(maps), buildVisuals);
    };
    ClockHooks::Get().incrementSilageStage = []
    {
        if (SilageManager* m = SilageManager::Instance.get())
            m->IncrementSilageStage();
    };
    engine::RegisterType<Harvest>();
    engine::RegisterType<CutterPlatform>();
    engine::RegisterType<DeployMechanism>();
    // field machines
    engine::RegisterType<PlowSystem>();
    engine::RegisterType<TractorSprayer>();
    engine::RegisterType<ManualSpray>();
    engine::RegisterType<Ensiladeira>();
    // platform harvester
    engine::RegisterType<HarvestCutterQuorvane>();
    engine::RegisterType<PlatformComponent>();
    engine::RegisterType<HarvestDeploy>();
    engine::RegisterType<HarvestVegetables>();
    engine::RegisterType<MapManager>();
    // Uses WriteItemsAndPlants rather than SaveAll because SaveAll only starts a coroutine that
    // waits a second before writing, while a full save needs the items written before the hook
    // returns.
    SaveHooks::Get().saveMapItems = []
    {
        if (MapManager* m = MapManager::Instance.get())
            m->WriteItemsAndPlants();
    };
    // the front loader
    engine::RegisterType<FrontLoader>();
    engine::RegisterType<FillPlaneCollect>();
    engine::RegisterType<FrontalHook>();
}
