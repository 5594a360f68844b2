/*
 * Builds a Bullet fixed constraint from the poses the two bodies hold at that moment; nothing is
 * re-read later.
 */
#include "engine/physics/FixedJoint.h"

#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsModule.h"

namespace engine
{
void FixedJoint::Reflect(TypeInfo<FixedJoint>&) {}

std::unique_ptr<btTypedConstraint> FixedJoint::Build(PhysicsModule&)
{
    btRigidBody& a = *detail::Access::Of(*body()).body;
    Rigidbody* connected = connectedBody.get();
    btRigidBody& b = connected ? *detail::Access::Of(*connected).body : btTypedConstraint::getFixedBody();
    // Hold the pose the two have now.
    btTransform frameA = btTransform::getIdentity();
    // B⁻¹ * A is A's origin seen from B: unrotated, A at x=5 and B at x=2 give 3.
    btTransform frameB = b.getWorldTransform().inverse() * a.getWorldTransform();
    return std::make_unique<btFixedConstraint>(a, b, frameA, frameB);
}
} // namespace engine
