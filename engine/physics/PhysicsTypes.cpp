// The physics component types for scene files, and the module's installation.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/runtime/Runtime.h"

namespace engine
{
// A component type that scene files are to name needs its own line here, and its header among the
// includes, because the template argument must be a declared type.
void RegisterPhysicsTypes()
{
    RegisterType<Rigidbody>();
    RegisterType<BoxCollider>();
    RegisterType<SphereCollider>();
    RegisterType<CapsuleCollider>();
    RegisterType<MeshCollider>();
    RegisterType<TerrainCollider>();
    RegisterType<CharacterController>();
    RegisterType<WheelCollider>();
    RegisterType<FixedJoint>();
    RegisterType<ConfigurableJoint>();
}

// Types are registered on each call, before the module is looked up; the unnamed bool has no
// effect.
void InstallPhysicsModule(Runtime& runtime, bool)
{
    RegisterPhysicsTypes();
    // A runtime that already holds a PhysicsModule keeps it, so repeated calls add no second one.
    if (!runtime.GetModule<PhysicsModule>())
        runtime.AddModule(std::make_unique<PhysicsModule>());
}
} // namespace engine
