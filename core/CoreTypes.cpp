/*
 * Gathers the core's registrations behind one call, handing the clock group to its own function.
 */
#include "core/CoreTypes.h"

#include "core/Animator.h"
#include "core/ClockTypes.h"
#include "core/FarmManager.h"
#include "core/PackingPrefabsGame.h"
#include "engine/reflect/TypeInfo.h"

void RegisterCoreTypes()
{
    engine::RegisterType<FarmManager>();
    PackingPrefabsGame::RegisterLoader();
    RegisterClockTypes();
    engine::RegisterType<Animator>();
}
