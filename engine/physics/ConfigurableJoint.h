#pragma once
#include "engine/math/Quaternion.h"
#include "engine/physics/Joint.h"

namespace engine
{
enum class ConfigurableJointMotion
{
    Locked,
    Limited,
    Free
};

/// A limit: metres for the linear axes (symmetric), degrees for the angular ones.
struct SoftJointLimit
{
    float limit = 0.0f;
    static void Reflect(TypeInfo<SoftJointLimit>& type);
};

/// A spring towards the target position or rotation of one axis.
struct JointDrive
{
    float positionSpring = 0.0f;
    float positionDamper = 0.0f;
    float maximumForce = 3.402823e38f; ///< kept for content; Bullet's springs have no force cap
    static void Reflect(TypeInfo<JointDrive>& type);
};

/// Six axes, each locked, limited or free, in the joint frame (X = axis, Y = secondaryAxis), with drives.
/// The anchors and the limits are re-read every step, so an anchor may move (easing a hitch into place).
class ConfigurableJoint : public Joint
{
    ENGINE_COMPONENT(ConfigurableJoint, Joint)
  public:
    Vector3 secondaryAxis = Vector3::up();
    ConfigurableJointMotion xMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion yMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion zMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularXMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularYMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularZMotion = ConfigurableJointMotion::Free;
    SoftJointLimit linearLimit;
    SoftJointLimit lowAngularXLimit;
    SoftJointLimit highAngularXLimit;
    SoftJointLimit angularYLimit;
    SoftJointLimit angularZLimit;
    JointDrive xDrive;
    JointDrive yDrive;
    JointDrive zDrive;
    JointDrive angularXDrive;
    JointDrive angularYZDrive;
    Vector3 targetPosition;
    Quaternion targetRotation;

    static void Reflect(TypeInfo<ConfigurableJoint>& type);

  protected:
    std::unique_ptr<btTypedConstraint> Build(PhysicsModule& module) override;
    void Refresh(PhysicsModule& module) override;

  private:
    Quaternion connectedBasis_;             // joint basis in the connected body's frame, fixed at build
    btTypedConstraint* building_ = nullptr; // the one being built
};
} // namespace engine
