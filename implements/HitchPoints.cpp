#include "implements/HitchPoints.h"

#include "engine/physics/Physics.h"
#include "implements/HitchModule.h"
#include "vehicles/SimpleVehicleController.h"

using namespace engine;

void HitchPoints::Reflect(TypeInfo<HitchPoints>& type)
{
    type.Field("rigidbodyTarget", &HitchPoints::rigidbodyTarget)
        .Field("stand", &HitchPoints::stand)
        .Field("mass", &HitchPoints::mass)
        .Field("centerOfMass", &HitchPoints::centerOfMass)
        .Field("onAttach", &HitchPoints::onAttach)
        .Field("onDetach", &HitchPoints::onDetach)
        .Field("hitchType", &HitchPoints::hitchType);
}

void HitchPoints::Start()
{
    if (!rigidbodyTarget)
        rigidbodyTarget = GetComponent<Rigidbody>();
    // A body rebuilt after a Parent coupling takes these, not whatever the tractor's body had.
    if (Rigidbody* rb = rigidbodyTarget.get())
    {
        // The automatic centre of mass exists only once the body's colliders are in the world.
        Physics::SyncTransforms();
        mass = rb->mass;
        centerOfMass = rb->centerOfMass();
    }
}

void HitchPoints::OnDestroy()
{
    // A module still holding this point would keep a coupling to nothing.
    if (HitchModule* m = root.get())
        m->ForgetPoint(*this);
}
