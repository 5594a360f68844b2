#pragma once
#include <vector>

#include "engine/math/Vector3.h"

namespace engine
{
class Collider;
class Rigidbody;
class Transform;
class GameObject;
class CharacterController;

/// One point of contact between two colliders, seen from the receiver.
struct ContactPoint
{
    Vector3 point;
    Vector3 normal; ///< points from the other collider towards this one
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

/// What a collision callback receives: the other side of the pair and how hard they met.
struct Collision
{
    Collider* collider = nullptr;   ///< the other collider
    Rigidbody* rigidbody = nullptr; ///< the other collider's body, if any
    Transform* transform = nullptr;
    GameObject* gameObject = nullptr;
    Vector3 relativeVelocity; ///< velocity of the other side relative to this one, at the first contact
    Vector3 impulse;          ///< total impulse the solver applied over the contacts this step
    std::vector<ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int i) const { return contacts.at(static_cast<std::size_t>(i)); }
};

/// Sides of a character controller that touched something during the last Move.
enum class CollisionFlags
{
    None = 0,
    Sides = 1,
    Above = 2,
    Below = 4
};
inline CollisionFlags operator|(CollisionFlags a, CollisionFlags b)
{
    return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
inline bool HasFlag(CollisionFlags set, CollisionFlags f) { return (static_cast<int>(set) & static_cast<int>(f)) != 0; }

/// A collider the character controller ran into during Move.
struct ControllerColliderHit
{
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Vector3 point;
    Vector3 normal;
    Vector3 moveDirection;
    float moveLength = 0.0f;
};
} // namespace engine
