#pragma once
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/physics/WheelFrictionCurve.h"
#include "engine/scene/Component.h"

namespace engine
{
namespace detail
{
struct Access;
}
class Collider;
class Rigidbody;
class PhysicsModule;

/// Suspension spring: force per metre away from the target position, damping per m/s, and the rest point
/// as a fraction of the travel (0 fully extended, 1 fully compressed).
struct JointSpring
{
    float spring = 35000.0f;
    float damper = 4500.0f;
    float targetPosition = 0.5f;
    static void Reflect(TypeInfo<JointSpring>& type);
};

/// The wheel's contact with the ground after the last step.
struct WheelHit
{
    Vector3 point;
    Vector3 normal;
    Vector3 forwardDir;
    Vector3 sidewaysDir;
    float force = 0.0f;        ///< suspension load, newtons
    float forwardSlip = 0.0f;  ///< negative while driving, positive while braking
    float sidewaysSlip = 0.0f; ///< slip angle, radians
    Collider* collider = nullptr;
};

/// Static loads of wheels at offsets from the body's centre of mass (in the body's ground plane, x and z):
/// shares of mass that sum to it and balance the body about its centre (the lever rule), as even as the
/// balance allows and none below zero. Wheels on (nearly) one line, like a single axle, balance nothing
/// about that line.
std::vector<float> ShareWheelLoad(const std::vector<Vector2>& offsets, float mass);

/// A slip-based wheel: casts down the object's -up axis from its position for the suspension, spins under
/// motor, brake and road torques, and pushes its Rigidbody (found up the parent chain) with the grip of two
/// friction curves. Does nothing while disabled, without a body, or while the body is kinematic.
class WheelCollider : public Component
{
    ENGINE_COMPONENT(WheelCollider, Component)
  public:
    Vector3 center;
    float radius = 0.5f;
    float mass = 20.0f;
    float wheelDampingRate = 0.25f;
    float suspensionDistance = 0.3f;
    float forceAppPointDistance = 0.0f;
    JointSpring suspensionSpring;
    WheelFrictionCurve forwardFriction;
    WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};
    float motorTorque = 0.0f; ///< N·m
    float brakeTorque = 0.0f; ///< N·m, never reverses the wheel
    float steerAngle = 0.0f;  ///< degrees about the object's up axis

    WheelCollider();
    ~WheelCollider() override;
    static void Reflect(TypeInfo<WheelCollider>& type);

    bool isGrounded() const { return grounded_; }
    float rpm() const;
    /// Rotation speed, degrees per second.
    float rotationSpeed() const;
    bool GetGroundHit(WheelHit& hit) const;
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;
    Rigidbody* attachedRigidbody() const { return body_.get(); }
    /// Load carried by this wheel at rest: its share of the body's mass among the enabled wheels, by where
    /// they sit around the centre of mass.
    float sprungMass() const { return sprungMass_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTransformParentChanged() override;

  private:
    friend class PhysicsModule;
    friend struct detail::Access;
    /// Casts, computes and applies this step's forces (before the world step). parked: no wheel of the body,
    /// nor of a body jointed to it, is driven. damperEase: the share of the damper the body's step bears.
    void Simulate(PhysicsModule& module, float dt, float sprungMass, bool parked, float damperEase);
    /// Motor torque beyond what the brake holds.
    bool Driven() const;
    void ClearContact();
    /// Where the tyre meets the ground: the last contact, else the end of the suspension's reach.
    Vector3 FootPoint() const;

    Ref<Rigidbody> body_;
    bool bodyLookedUp_ = false;
    bool registered_ = false;
    bool grounded_ = false;
    WheelHit hit_;
    float omega_ = 0.0f;       // rad/s
    float spinAngle_ = 0.0f;   // degrees, for the drawn pose
    float compression_ = 0.0f; // metres of travel used
    float sprungMass_ = 0.0f;
};
} // namespace engine
