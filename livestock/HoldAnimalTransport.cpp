/*
 * Locks a wild animal that enters the trigger and remembers it for a later release.
 */
#include "livestock/HoldAnimalTransport.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "livestock/WildAnimal.h"

using namespace engine;

void HoldAnimalTransport::Reflect(TypeInfo<HoldAnimalTransport>& type)
{
    type.Method("ReleaseAllAnimals", &HoldAnimalTransport::ReleaseAllAnimals);
}

void HoldAnimalTransport::OnTriggerEnter(Collider* other)
{
    if (!other)
        return;
    WildAnimal* animal = other->GetComponentInParent<WildAnimal>();
    if (!animal)
        return;
    // An animal with several colliders can enter more than once; locking it again would restart
    // its idling.
    const bool held = std::any_of(lockedAnimals.begin(), lockedAnimals.end(),
                                  [animal](const Ref<WildAnimal>& r) { return r.get() == animal; });
    if (held)
        return;
    animal->SetLockAnimal(true);
    lockedAnimals.emplace_back(animal);
}

void HoldAnimalTransport::ReleaseAllAnimals()
{
    // Only the lock is cleared: the animal first waits out the idle time that SetLockAnimal began.
    for (const Ref<WildAnimal>& ref : lockedAnimals)
        if (WildAnimal* animal = ref.get())
            animal->lockMode = false;
    lockedAnimals.clear();
}
