#include "app/GameTypes.h"

#include "core/CoreTypes.h"

void RegisterGameTypes() { RegisterCoreTypes(); }
