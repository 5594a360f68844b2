/*
 * Maps the joint's fields onto a Bullet six-degree-of-freedom spring constraint. Build settles the
 * connected anchor and the rest orientation, creates the constraint with identity frames and calls
 * Refresh to fill it in. Refresh rewrites frames, limits and springs from the current fields, so
 * it can be run again on a live constraint. During Build it reaches the new constraint through
 * building_, and afterwards through constraint().
 */
#include "engine/physics/ConfigurableJoint.h"

#include <cmath>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsModule.h"

namespace engine
{
namespace
{
/// The joint basis in the joint object's frame: X along axis, Y along secondaryAxis.
btQuaternion JointBasis(const Vector3& axis, const Vector3& secondary)
{
    Vector3 x = axis.normalized();
    // A zero axis has no direction to build a basis from, so X stands in.
    if (x == Vector3{})
        x = Vector3::right();
    Vector3 z = Vector3::Cross(x, secondary).normalized();
    // Zero here means secondary is zero or parallel to x. Up replaces it unless x itself is nearly
    // vertical, where that cross product would shrink towards zero too.
    if (z == Vector3{})
        z = Vector3::Cross(x, std::fabs(x.y) < 0.9f ? Vector3::up() : Vector3::forward()).normalized();
    // This is secondary without its part along x: x (1, 0, 0) and secondary (1, 1, 0) give z (0,
    // 0, 1) and y (0, 1, 0). Since z and x are perpendicular unit vectors, y needs no normalizing.
    Vector3 y = Vector3::Cross(z, x);
    // btMatrix3x3 takes its values row by row, so the three axes end up as columns.
    btMatrix3x3 m(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    btQuaternion q;
    m.getRotation(q);
    return q;
}

/// A spring towards target on one axis, unless the axis is locked or the drive is empty.
void Drive(btGeneric6DofSpring2Constraint& c, int axis, ConfigurableJointMotion m, const JointDrive& drive,
           float target)
{
    bool spring = m != ConfigurableJointMotion::Locked && (drive.positionSpring > 0 || drive.positionDamper > 0);
    // Called with false as well, so a drive emptied or an axis locked since the last refresh stops
    // its spring.
    c.enableSpring(axis, spring);
    if (spring)
    {
        c.setStiffness(axis, drive.positionSpring);
        c.setDamping(axis, drive.positionDamper);
        c.setEquilibriumPoint(axis, target);
    }
}

float WrapRadians(float deg)
{
    // Picks the equivalent angle within -180 to 180, so 350 degrees becomes -10 and the spring's
    // target lies the short way round.
    float d = std::remainder(deg, 360.0f);
    return d * Mathf::Deg2Rad;
}
} // namespace

void SoftJointLimit::Reflect(TypeInfo<SoftJointLimit>& type) { type.Field("limit", &SoftJointLimit::limit); }

void JointDrive::Reflect(TypeInfo<JointDrive>& type)
{
    type.Field("positionSpring", &JointDrive::positionSpring)
        .Field("positionDamper", &JointDrive::positionDamper)
        .Field("maximumForce", &JointDrive::maximumForce);
}

void ConfigurableJoint::Reflect(TypeInfo<ConfigurableJoint>& type)
{
    type.Field("secondaryAxis", &ConfigurableJoint::secondaryAxis)
        .Field("xMotion", &ConfigurableJoint::xMotion)
        .Field("yMotion", &ConfigurableJoint::yMotion)
        .Field("zMotion", &ConfigurableJoint::zMotion)
        .Field("angularXMotion", &ConfigurableJoint::angularXMotion)
        .Field("angularYMotion", &ConfigurableJoint::angularYMotion)
        .Field("angularZMotion", &ConfigurableJoint::angularZMotion)
        .Field("linearLimit", &ConfigurableJoint::linearLimit)
        .Field("lowAngularXLimit", &ConfigurableJoint::lowAngularXLimit)
        .Field("highAngularXLimit", &ConfigurableJoint::highAngularXLimit)
        .Field("angularYLimit", &ConfigurableJoint::angularYLimit)
        .Field("angularZLimit", &ConfigurableJoint::angularZLimit)
        .Field("xDrive", &ConfigurableJoint::xDrive)
        .Field("yDrive", &ConfigurableJoint::yDrive)
        .Field("zDrive", &ConfigurableJoint::zDrive)
        .Field("angularXDrive", &ConfigurableJoint::angularXDrive)
        .Field("angularYZDrive", &ConfigurableJoint::angularYZDrive)
        .Field("targetPosition", &ConfigurableJoint::targetPosition)
        .Field("targetRotation", &ConfigurableJoint::targetRotation);
}

std::unique_ptr<btTypedConstraint> ConfigurableJoint::Build(PhysicsModule& module)
{
    Rigidbody* connected = connectedBody.get();
    if (autoConfigureConnectedAnchor)
    {
        // The connected anchor starts where the anchor is now, so building the joint moves nothing.
        Vector3 world = transform()->TransformPoint(anchor);
        // With no connected body the anchor is kept as a world point, and Refresh reads it the
        // same way.
        connectedAnchor = connected ? connected->transform()->InverseTransformPoint(world) : world;
    }
    // Both Bullet bodies are dereferenced here, so they must exist before Build runs.
    btRigidBody& a = *detail::Access::Of(*body()).body;
    btRigidBody& b = connected ? *detail::Access::Of(*connected).body : btTypedConstraint::getFixedBody();
    btQuaternion worldBasis = bt::ToBt(transform()->rotation()) * JointBasis(axis, secondaryAxis);
    // Keeps the joint's basis as seen from b at build time. Refresh turns it with b, so the two
    // frames start aligned and joint angles count from the pose the joint was built in.
    connectedBasis_ = bt::FromBt(b.getWorldTransform().getRotation().inverse() * worldBasis);
    auto c = std::make_unique<btGeneric6DofSpring2Constraint>(a, b, btTransform::getIdentity(),
                                                              btTransform::getIdentity(), RO_XYZ);
    building_ = c.get();
    Refresh(module);
    building_ = nullptr;
    return c;
}

void ConfigurableJoint::Refresh(PhysicsModule&)
{
    auto* c = static_cast<btGeneric6DofSpring2Constraint*>(building_ ? building_ : constraint());
    if (!c)
        return;
    btRigidBody& a = c->getRigidBodyA();
    btRigidBody& b = c->getRigidBodyB();
    Rigidbody* connected = connectedBody.get();
    // Anchors are re-read each step: the anchor may be eased towards its place.
    btTransform worldA(bt::ToBt(transform()->rotation()) * JointBasis(axis, secondaryAxis),
                       bt::ToBt(transform()->TransformPoint(anchor)));
    Vector3 anchorB = connected ? connected->transform()->TransformPoint(connectedAnchor) : connectedAnchor;
    btTransform worldB(b.getWorldTransform().getRotation() * bt::ToBt(connectedBasis_), bt::ToBt(anchorB));
    // Bullet wants each frame relative to its own body, so the world poses go through the inverse
    // body transforms.
    btTransform frameA = a.getWorldTransform().inverse() * worldA;
    btTransform frameB = b.getWorldTransform().inverse() * worldB;
    c->setFrames(frameA, frameB);

    auto linear = [&](int i, ConfigurableJointMotion m, const JointDrive& drive, float target)
    {
        // The absolute value keeps the lower bound from exceeding the upper: a limit of -0.5 acts
        // as 0.5 and allows -0.5 to 0.5.
        float l = std::fabs(linearLimit.limit);
        // Bullet reads equal bounds as a locked axis and a lower bound above the upper as a free
        // one, hence 1 and -1 in the last case.
        if (m == ConfigurableJointMotion::Locked)
            c->setLimit(i, 0, 0);
        else if (m == ConfigurableJointMotion::Limited)
            c->setLimit(i, -l, l);
        else
            c->setLimit(i, 1, -1);
        Drive(*c, i, m, drive, target);
    };
    // Bullet numbers the linear axes 0 to 2 and the angular ones 3 to 5.
    linear(0, xMotion, xDrive, targetPosition.x);
    linear(1, yMotion, yDrive, targetPosition.y);
    linear(2, zMotion, zDrive, targetPosition.z);

    Vector3 targetEuler = targetRotation.eulerAngles();
    auto angular = [&](int i, ConfigurableJointMotion m, float lo, float hi, const JointDrive& drive, float target)
    {
        if (m == ConfigurableJointMotion::Locked)
            c->setLimit(i, 0, 0);
        else if (m == ConfigurableJointMotion::Limited)
            c->setLimit(i, lo * Mathf::Deg2Rad, hi * Mathf::Deg2Rad);
        else
            c->setLimit(i, 1, -1);
        Drive(*c, i, m, drive, target);
    };
    // X takes separate low and high bounds as given, in degrees. Low must not exceed high, since
    // Bullet would treat such a pair as a free axis.
    angular(3, angularXMotion, lowAngularXLimit.limit, highAngularXLimit.limit, angularXDrive,
            WrapRadians(targetEuler.x));
    // Y and Z have one limit each, applied symmetrically: 30 allows -30 to 30 degrees. They also
    // share a single drive.
    float y = std::fabs(angularYLimit.limit), z = std::fabs(angularZLimit.limit);
    angular(4, angularYMotion, -y, y, angularYZDrive, WrapRadians(targetEuler.y));
    angular(5, angularZMotion, -z, z, angularYZDrive, WrapRadians(targetEuler.z));
}
} // namespace engine
