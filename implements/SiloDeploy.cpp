/*
 * Passes trailers entering or leaving the trigger on to its silo, which keeps all the state;
 * colliders without the tag are ignored.
 */
#include "implements/SiloDeploy.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "implements/SiloManager.h"
#include "implements/Trailler_Quorvane.h"

using namespace engine;

void SiloDeploy::Reflect(TypeInfo<SiloDeploy>& type) { type.Field("SiloManager", &SiloDeploy::SiloManager); }

// The leading :: is needed because the field of the same name hides the class inside these
// methods.
void SiloDeploy::OnTriggerEnter(Collider* other)
{
    ::SiloManager* silo = SiloManager.get();
    if (!silo || !other || !other->CompareTag("Trailer"))
        return;
    if (auto* trailer = other->GetComponentInParent<Trailler_Quorvane>(true))
        silo->TrailerEntered(trailer);
}

void SiloDeploy::OnTriggerExit(Collider* other)
{
    ::SiloManager* silo = SiloManager.get();
    if (silo && other && other->CompareTag("Trailer"))
        silo->TrailerLeft();
}
