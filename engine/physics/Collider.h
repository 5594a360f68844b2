#pragma once
#include <cstdint>
#include <memory>

#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

namespace engine
{
class Rigidbody;
class PhysicsModule;
namespace detail
{
struct Access;
struct ColliderState;
struct ShapeHolder;
} // namespace detail

/// Surface friction of a collider. Bullet keeps one coefficient, so the dynamic value is used.
struct PhysicMaterial
{
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
    static void Reflect(TypeInfo<PhysicMaterial>& type);
};

/// The values a shape is built from; a change in any of them rebuilds the shape.
struct ShapeKey
{
    static constexpr int kMax = 12;
    float values[kMax] = {};
    int count = 0;
    const void* data = nullptr;
    std::uint64_t dataVersion = 0;
    /// Moves of the data in place that the built shape can follow without a rebuild (== ignores it).
    std::uint64_t refitVersion = 0;
    void Add(float v) { values[count++] = v; }
    void Add(const Vector3& v)
    {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    bool operator==(const ShapeKey& o) const;
};

/// Base of every collision shape on an object. A collider joins the nearest enabled Rigidbody on its object
/// or above it (as one part of that body's compound); without one it is a static collider that follows its
/// transform. Triggers never join a compound: they are volumes of their own that follow their transform.
///
/// Disabling a collider (or its object, or destroying it) ends its trigger and collision pairs at once: the
/// partners receive their exit callbacks inside that call, with the collider still readable; handles to a
/// destroyed collider read as null afterwards. The collider's own components get no exit callbacks.
class Collider : public Component
{
    ENGINE_COMPONENT(Collider, Component)
  public:
    bool isTrigger = false;
    PhysicMaterial material;

    Collider();
    ~Collider() override;
    static void Reflect(TypeInfo<Collider>& type);

    /// The body this collider moves with (a trigger reports the body it rides on); null for static colliders.
    Rigidbody* attachedRigidbody() const;
    /// World-space bounds as Bullet sees them after the last sync; empty while not in the world.
    Bounds bounds() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTransformParentChanged() override;

    virtual void GetShapeKey(ShapeKey& key) const = 0;
    /// Builds the shape for a lossy scale; the holder's offset places the shape in the collider's frame.
    virtual std::unique_ptr<detail::ShapeHolder> BuildShape(const Vector3& scale) const = 0;
    /// Brings a built shape up to the data after an in-place move (see ShapeKey::refitVersion); false when it
    /// cannot and must be built again.
    virtual bool RefitShape(detail::ShapeHolder& shape) const;
    /// Asks the physics module to look at this collider's shape at its next sync (edits of a static's data).
    void QueueShapeSync();
    /// Texture coordinate and barycentric weights at a point (in the collider's unscaled local frame) of a
    /// triangle; false when the shape has no surface data.
    virtual bool SurfaceAt(int triangle, const Vector3& localPoint, Vector2& uv, Vector3& barycentric) const;

  private:
    friend class PhysicsModule;
    friend struct detail::Access;
    friend class Physics;
    std::unique_ptr<detail::ColliderState> state_;
};
} // namespace engine
