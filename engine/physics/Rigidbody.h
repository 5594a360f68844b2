#pragma once
#include <memory>

#include "engine/math/Quaternion.h"
#include "engine/scene/Component.h"

namespace engine
{
namespace detail
{
struct Access;
struct BodyState;
} // namespace detail

enum class ForceMode
{
    Force,          ///< newtons, over the step
    Acceleration,   ///< m/s², over the step, whatever the mass
    Impulse,        ///< N·s, at once
    VelocityChange, ///< m/s, at once, whatever the mass
};

/// Axes a body may not move or turn along (world axes), as bits.
enum class RigidbodyConstraints
{
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b)
{
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}

enum class RigidbodyInterpolation
{
    None,
    Interpolate, ///< drawn between the last two steps' poses
};

/// A simulated body made of the colliders on its object and its descendants (down to the next body).
/// The public fields are read at the start of each fixed step (and before queries).
/// Damping is our own law, v <- v / (1 + drag * dt) each step, so drag values above 1 mean what they say.
class Rigidbody : public Component
{
    ENGINE_COMPONENT(Rigidbody, Component)
  public:
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    /// Cap on the body's speed in m/s, applied before each step.
    float maxLinearVelocity = 1e16f;
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    Rigidbody();
    ~Rigidbody() override;
    static void Reflect(TypeInfo<Rigidbody>& type);

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    /// Radians per second, world axes.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    /// Centre of mass in the object's local frame; automatic (from the colliders) until set.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(const Vector3& local);
    void ResetCenterOfMass();
    /// Whether the centre of mass was set (rather than taken from the colliders).
    bool centerOfMassIsSet() const;
    Vector3 worldCenterOfMass() const;

    /// Pose of the body (its object's pose), as of the last step or teleport.
    Vector3 position() const;
    Quaternion rotation() const;
    /// Teleports (dynamic) or sets the target of the next step (kinematic).
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

  private:
    friend class PhysicsModule;
    friend struct detail::Access;
    friend class Physics;
    friend class WheelCollider;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTransformParentChanged() override;

  private:
    void ApplyForce(const Vector3& force, const Vector3* worldPoint, ForceMode mode);
    std::unique_ptr<detail::BodyState> state_;
};
} // namespace engine
