#include "menus/MenusTypes.h"

#include "engine/reflect/TypeInfo.h"
#include "menus/MenuConfigs.h"

void RegisterMenusTypes() { engine::RegisterType<MenuConfigs>(); }
