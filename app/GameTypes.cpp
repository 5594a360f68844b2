#include "app/GameTypes.h"

#if __has_include("core/CoreTypes.h")
#include "core/CoreTypes.h"
#define LAVOURA_HAVE_CORE_TYPES
#endif

void RegisterGameTypes()
{
#ifdef LAVOURA_HAVE_CORE_TYPES
    RegisterCoreTypes();
#endif
}
