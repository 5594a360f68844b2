/*
 * Hands RadioManager and Radio3D to the engine's type registration in one call.
 */
#include "world/RadioTypes.h"

#include "engine/reflect/TypeInfo.h"
#include "world/Radio3D.h"
#include "world/RadioManager.h"

void RegisterRadioTypes()
{
    engine::RegisterType<RadioManager>();
    engine::RegisterType<Radio3D>();
}
