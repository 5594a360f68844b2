#pragma once
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

namespace engine
{
/// A capsule moved by code with collide-and-slide: it climbs steps up to stepOffset, walks slopes up to
/// slopeLimit and stops at walls. Other bodies meet it as an unmovable capsule; triggers see it.
/// While disabled it is out of the world, so code may place the object by setting its transform.
class CharacterController : public Collider
{
    ENGINE_COMPONENT(CharacterController, Collider)
  public:
    Vector3 center;
    float height = 2.0f;
    float radius = 0.5f;
    float slopeLimit = 45.0f; ///< degrees
    float stepOffset = 0.3f;
    float skinWidth = 0.08f;
    float minMoveDistance = 0.001f;

    static void Reflect(TypeInfo<CharacterController>& type);

    /// Moves by motion (world metres), sliding along what it meets. OnControllerColliderHit runs on this
    /// object's components for every collider touched.
    CollisionFlags Move(const Vector3& motion);
    bool isGrounded() const { return HasFlag(flags_, CollisionFlags::Below); }
    CollisionFlags collisionFlags() const { return flags_; }
    /// Velocity of the last Move (motion done over the frame time).
    const Vector3& velocity() const { return velocity_; }

  protected:
    void GetShapeKey(ShapeKey& key) const override;
    std::unique_ptr<detail::ShapeHolder> BuildShape(const Vector3& scale) const override;

  private:
    CollisionFlags flags_ = CollisionFlags::None;
    Vector3 velocity_;
};
} // namespace engine
