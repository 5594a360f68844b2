/*
 * Registers the crop components with the engine's type registry and points the clock and save
 * hooks at the crop store. Each hook looks up GrassManager::Instance when it is called, so it
 * follows whichever store is alive then and does nothing when there is none.
 */
#include "crops/CropsTypes.h"

#include "core/ClockHooks.h"
#include "core/SaveHooks.h"
#include "crops/FieldPoints.h"
#include "crops/GrassGPUInstancer.h"
#include "crops/GrassManager.h"
#include "crops/GrassTrampleController.h"
#include "crops/PlantManager.h"
#include "crops/SeedBag.h"
#include "engine/reflect/TypeInfo.h"

void RegisterCropsTypes()
{
    engine::RegisterType<GrassManager>();
    engine::RegisterType<PlantManager>();
    engine::RegisterType<SeedBag>();
    engine::RegisterType<GrassGPUInstancer>();
    engine::RegisterType<GrassTrampleController>();
    engine::RegisterType<FlatCulturePoint>();
    engine::RegisterType<AutoPlanter>();
    ClockHooks::Get().initializeCultureMatrices = [](bool growth, int day)
    {
        if (GrassManager* m = GrassManager::Instance.get())
            m->InitializeCultureMatrices(growth, day);
    };
    SaveHooks& save = SaveHooks::Get();
    save.loadCulture = []
    {
        // LoadCulture is a coroutine: the manager runs it, and the hook can return before the load
        // is finished.
        if (GrassManager* m = GrassManager::Instance.get())
            m->StartCoroutine(m->LoadCulture());
    };
    save.saveCultureData = []
    {
        if (GrassManager* m = GrassManager::Instance.get())
            m->SaveCultureData();
    };
}
