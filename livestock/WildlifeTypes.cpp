/*
 * Registers the component types for wild animals, their poses, the load-bed holder and the simpler
 * roaming animal with the engine.
 */
#include "livestock/WildlifeTypes.h"

#include "engine/reflect/TypeInfo.h"
#include "livestock/AnimalMovement.h"
#include "livestock/HoldAnimalTransport.h"
#include "livestock/WildAnimal.h"
#include "livestock/WildAnimalPose.h"

void RegisterWildlifeTypes()
{
    engine::RegisterType<WildAnimal>();
    engine::RegisterType<WildAnimalPose>();
    engine::RegisterType<HoldAnimalTransport>();
    engine::RegisterType<AnimalMovement>();
}
