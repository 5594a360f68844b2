#include "core/CoreTypes.h"

#include "core/FarmManager.h"
#include "core/PackingPrefabsGame.h"
#include "engine/reflect/TypeInfo.h"

#if __has_include("core/ClockTypes.h")
#include "core/ClockTypes.h"
#define LAVOURA_HAVE_CLOCK_TYPES
#endif

void RegisterCoreTypes()
{
    engine::RegisterType<FarmManager>();
    PackingPrefabsGame::RegisterLoader();
#ifdef LAVOURA_HAVE_CLOCK_TYPES
    RegisterClockTypes();
#endif
}
