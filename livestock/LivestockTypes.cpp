/*
 * Registers the livestock types and connects the save hook to the farm manager.
 */
#include "livestock/LivestockTypes.h"

#include "core/SaveHooks.h"
#include "engine/reflect/TypeInfo.h"
#include "livestock/AnimalFarmManager.h"
#include "livestock/Food.h"

void RegisterLivestockTypes()
{
    engine::RegisterType<Food>();
    engine::RegisterType<AnimalGroup>();
    engine::RegisterType<FarmSlot>();
    engine::RegisterType<SlotBehaviour>();
    engine::RegisterType<AnimalSlotUI>();
    engine::RegisterType<AnimalFarmManager>();

    // The manager is looked up when the hook runs, so the hook may be set before one exists.
    SaveHooks::Get().saveAnimalsGroup = []
    {
        if (AnimalFarmManager* m = AnimalFarmManager::instance.get())
            m->SaveAnimalsGroup();
    };
}
