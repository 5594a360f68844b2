// Pushing the scene into Bullet: static and standalone colliders, bodies and their compounds, joints.
#include "engine/physics/PhysicsModule.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"

namespace engine
{
using detail::Access;
using detail::Actor;

namespace
{
// Static colliders whose fields are re-read per sync; moves are heard of at once.
constexpr std::size_t kStaticsCheckedPerSync = 128;

// Walks from the collider's own object up to the root and takes the nearest registered body.
// Unregistered bodies are passed over, so a collider below a disabled body joins the next one
// above, or none.
Rigidbody* FindBody(const Collider* c)
{
    for (Transform* t = c->transform(); t; t = t->parent())
        for (Rigidbody* b : t->gameObject()->GetComponents<Rigidbody>())
            if (Access::Of(*b).registered)
                return b;
    return nullptr;
}

/// Pose of a collider's transform in its body's object frame, from local values only (so it does not
/// wobble as the body moves), with the scale that applies to the shape.
void ChainPose(const Collider* c, const Rigidbody* b, const Vector3& bodyScale, btTransform& pose, Vector3& scale)
{
    Vector3 pos;
    Quaternion rot = Quaternion::identity();
    scale = Vector3::one();
    const Transform* stop = b->transform();
    // Works from the collider outwards, applying each parent's scale, rotation and position to the
    // result so far. A collider at (1,0,0) under a parent at (0,2,0) with scale 2 and no rotation
    // gives (2,2,0). With a body scale of 3 the pose becomes (6,6,0) and the shape scale 6. The
    // body's own position and rotation are left out, as the loop stops before its transform.
    for (const Transform* t = c->transform(); t && t != stop; t = t->parent())
    {
        pos = t->localPosition() + t->localRotation() * Vector3::Scale(t->localScale(), pos);
        rot = t->localRotation() * rot;
        scale = Vector3::Scale(t->localScale(), scale);
    }
    pos = Vector3::Scale(bodyScale, pos);
    scale = Vector3::Scale(bodyScale, scale);
    pose = btTransform(bt::ToBt(rot), bt::ToBt(pos));
}

/// Slot indices are unique among live objects, and pairs end before their colliders go.
/// Scales read back from rotated matrices carry rounding noise; only real changes rebuild shapes.
bool SameScale(const Vector3& a, const Vector3& b)
{
    // The tolerance grows with the value but not below that of 1: a scale of 100 may differ by
    // 0.001, a scale of 0.5 by 0.00001.
    for (int i = 0; i < 3; ++i)
        if (std::fabs(a[i] - b[i]) > 1e-5f * std::max(1.0f, std::fabs(a[i])))
            return false;
    return true;
}
} // namespace

// Without force, only the first call in a frame does the work, unless the structure has become
// dirty since. The order of steps matters: the trigger checks and CheckStatics can mark the
// structure dirty, RebuildStructure can queue moved statics and change which bodies own which
// colliders, and SyncBody can rebuild a compound, which marks the joints dirty.
void PhysicsModule::Sync(bool force, bool everything)
{
    if (!force && !structureDirty_ && lastSyncFrame_ == Time::frameCount)
        return;
    lastSyncFrame_ = Time::frameCount;
    // A collider turned into a trigger or back is rebuilt (statics are looked at by CheckStatics).
    for (Collider* c : live_)
        if (Access::Of(*c).builtTrigger != c->isTrigger)
            structureDirty_ = true;
    for (Rigidbody* b : bodies_)
        for (Collider* c : Access::Of(*b).actor.children)
            if (Access::Of(*c).builtTrigger != c->isTrigger)
                structureDirty_ = true;
    CheckStatics(everything ? statics_.size() : kStaticsCheckedPerSync);
    if (structureDirty_)
        RebuildStructure();
    for (Rigidbody* b : bodies_)
        SyncBody(*b, lastDt_);
    for (Collider* c : live_)
        SyncStandalone(*c);
    std::vector<Collider*> moved;
    // Emptied after RebuildStructure, since listing a static collider there can add to the queue.
    moved.swap(moved_);
    for (Collider* c : moved)
    {
        auto& s = Access::Of(*c);
        s.queued = false;
        // A queued collider may have become part of a compound in the rebuild above. It then has
        // no object of its own, and SyncBody has already handled it.
        if (s.registered && s.object)
            SyncStandalone(*c);
    }
    // A joint is also out of date when one of its bodies was swapped for another. One without a
    // constraint, for example because its body was not registered yet, is tried again at each sync
    // that gets this far.
    for (Joint* j : joints_)
        if (!j->broken_ && (j->body() != j->builtA_ || j->connectedBody.get() != j->builtB_ || !j->constraint_))
            jointsDirty_ = true;
    if (jointsDirty_)
        RebuildJoints();
}

// Goes round the list in a ring, continuing where the last call stopped. With 300 statics and 128
// per sync, three syncs reach them all.
void PhysicsModule::CheckStatics(std::size_t count)
{
    // Also covers the empty list: count becomes 0, so the modulo below never divides by zero.
    count = std::min(count, statics_.size());
    for (std::size_t i = 0; i < count; ++i)
    {
        checkCursor_ = (checkCursor_ + 1) % statics_.size();
        Collider* c = statics_[checkCursor_];
        // A trigger flip needs other collision flags and perhaps another owner, which only
        // RebuildStructure can give, so this collider is not synced here.
        if (Access::Of(*c).builtTrigger != c->isTrigger)
            structureDirty_ = true;
        else
            SyncStandalone(*c);
    }
}

void PhysicsModule::OnTransformMoved(Transform& t)
{
    for (Collider* c : t.gameObject()->GetComponents<Collider>())
        QueueSync(*c);
}

void PhysicsModule::QueueSync(Collider& c)
{
    auto& s = Access::Of(c);
    // Only listed statics need the queue, since live_ colliders are synced on each pass anyway.
    // The queued flag keeps a collider that moves many times from being added more than once.
    if (s.registered && s.isStatic && s.listIndex >= 0 && !s.queued)
    {
        s.queued = true;
        moved_.push_back(&c);
    }
}

// Expects RebuildStructure to have set attached and created the object. Sets isStatic, which
// UnlistStandalone later uses to find the right list, so the two must not drift apart.
void PhysicsModule::ListStandalone(Collider& c)
{
    auto& s = Access::Of(c);
    s.isStatic = !s.isController && !s.attached;
    auto& list = s.isStatic ? statics_ : live_;
    s.listIndex = static_cast<int>(list.size());
    list.push_back(&c);
    Transform* t = c.transform();
    if (!s.isStatic)
    {
        if (t->observer() == this)
            t->SetObserver(nullptr);
        return;
    }
    // The observer hears of moves from the next read of the pose on: read it now, and catch up on any move.
    t->SetObserver(this);
    t->position();
    if (t->version() != s.syncedVersion && !s.queued)
    {
        s.queued = true;
        moved_.push_back(&c);
    }
}

void PhysicsModule::UnlistStandalone(Collider& c)
{
    auto& s = Access::Of(c);
    if (s.listIndex >= 0)
    {
        auto& list = s.isStatic ? statics_ : live_;
        auto at = static_cast<std::size_t>(s.listIndex);
        // The last entry fills the gap, which avoids shifting the list but changes its order. If
        // the collider is itself the last entry it is copied onto itself, so its own index may be
        // set to -1 only afterwards.
        list[at] = list.back();
        Access::Of(*list[at]).listIndex = s.listIndex;
        list.pop_back();
        s.listIndex = -1;
    }
    if (s.queued)
    {
        moved_.erase(std::remove(moved_.begin(), moved_.end(), &c), moved_.end());
        s.queued = false;
    }
    if (c.transform()->observer() == this)
        c.transform()->SetObserver(nullptr);
}

// Decides anew for each collider whether it is part of a body's compound or stands alone, then
// relists the standalone ones. Existing objects and compounds are kept where owner and trigger
// mode are unchanged.
void PhysicsModule::RebuildStructure()
{
    structureDirty_ = false;
    for (Collider* c : statics_)
        Access::Of(*c).listIndex = -1;
    for (Collider* c : live_)
        Access::Of(*c).listIndex = -1;
    statics_.clear();
    live_.clear();
    // Parents before children, so nested bodies write their poses in a stable order.
    auto depth = [](const Component* c)
    {
        int d = 0;
        for (Transform* t = c->transform()->parent(); t; t = t->parent())
            ++d;
        return d;
    };
    std::stable_sort(bodies_.begin(), bodies_.end(),
                     [&](const Rigidbody* a, const Rigidbody* b) { return depth(a) < depth(b); });
    for (Collider* c : colliders_)
    {
        auto& s = Access::Of(*c);
        // attached is the body a collider rides on, owner the body whose compound holds its shape.
        // A solid collider on a body has both, a trigger on a body only the first, and a
        // controller neither.
        Rigidbody* attached = s.isController ? nullptr : FindBody(c);
        Rigidbody* owner = (c->isTrigger || s.isController) ? nullptr : attached;
        s.attached = attached;
        s.actor.body = attached;
        bool modeChanged = s.builtTrigger != c->isTrigger;
        s.builtTrigger = c->isTrigger;
        // Both the old and the new owner need a new compound. Any standalone object is dropped and
        // made again below if it is still needed, because its flags depend on the trigger mode.
        if (owner != s.owner || modeChanged)
        {
            if (s.owner)
                Access::Of(*s.owner).needsRebuild = true;
            if (owner)
                Access::Of(*owner).needsRebuild = true;
            s.owner = owner;
            if (s.object)
            {
                parts_->world->removeCollisionObject(s.object.get());
                s.object.reset();
            }
            EndPairsOf(c);
        }
        if (!owner && !s.object)
        {
            Vector3 scale = c->transform()->lossyScale();
            ShapeKey key;
            Access::Key(*c, key);
            // A collider that just left a compound may keep its shape if fields and scale still
            // match.
            if (!s.shape || !(key == s.key) || !SameScale(scale, s.scale))
            {
                s.shape = Access::Build(*c, scale);
                s.key = key;
                s.scale = scale;
            }
            s.object = std::make_unique<btCollisionObject>();
            s.object->setCollisionShape(s.shape->shape.get());
            s.object->setUserPointer(&s.actor);
            int flags = btCollisionObject::CF_STATIC_OBJECT;
            if (c->isTrigger)
                flags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
            else if (s.isController)
                flags = btCollisionObject::CF_KINEMATIC_OBJECT;
            s.object->setCollisionFlags(flags);
            // Bullet skips a pair when neither object is active. Keeping triggers and controllers
            // awake means a sleeping body that touches one is still tested against it.
            if (flags != btCollisionObject::CF_STATIC_OBJECT)
                s.object->setActivationState(DISABLE_DEACTIVATION);
            else
                s.object->setActivationState(ISLAND_SLEEPING); // sleeping bodies resting on it cost nothing
            s.object->setFriction(c->material.dynamicFriction);
            s.object->setRestitution(c->material.bounciness);
            // Layer 3 gives bit value 8. The mask wraps larger numbers to keep the shift defined,
            // so layer 33 gives the same bit as layer 1.
            s.actor.layerBits = 1u << (c->gameObject()->layer & 31);
            s.builtLayer = c->gameObject()->layer;
            s.syncedVersion = 0; // placed by SyncStandalone below
            // Runs before the object is added, so it has no broadphase handle yet and the steps
            // that touch the world are skipped. Adding it then computes its bounds from the final
            // pose.
            SyncStandalone(*c);
            parts_->world->addCollisionObject(s.object.get());
        }
    }
    for (Collider* c : colliders_)
        if (Access::Of(*c).object)
            ListStandalone(*c);
    // Waits until the loop above has settled all owners, because RebuildCompound collects children
    // by owner and would miss those not yet assigned.
    for (Rigidbody* b : bodies_)
        if (Access::Of(*b).needsRebuild)
            RebuildCompound(*b);
}

// Needs both an object and a shape to exist. Compares the current fields with those last pushed
// and does the costly work only for what differs, so an unchanged collider costs little more than
// the comparison.
void PhysicsModule::SyncStandalone(Collider& c)
{
    auto& s = Access::Of(c);
    Transform* t = c.transform();
    bool moved = t->version() != s.syncedVersion;
    ShapeKey key;
    Access::Key(c, key);
    // The world scale is read only after a move, since otherwise the stored one still holds.
    Vector3 scale = moved ? t->lossyScale() : s.scale;
    bool rebuild = !(key == s.key) || !SameScale(scale, s.scale);
    // Handles shape data that changed while the rest of the key stayed equal. If the refit fails,
    // the shape is built afresh below.
    if (!rebuild && key.refitVersion != s.key.refitVersion)
    {
        // Vertices moved in place: the tree follows them, and the broadphase takes the new bounds below.
        rebuild = !Access::Refit(c, *s.shape);
        s.key.refitVersion = key.refitVersion;
        moved = true;
    }
    if (rebuild)
    {
        // The broadphase handle tells whether the object is in the world. Taking it out and adding
        // it again makes Bullet drop the contacts and pair data it cached for the old shape.
        bool inWorld = s.object->getBroadphaseHandle() != nullptr;
        if (inWorld)
            parts_->world->removeCollisionObject(s.object.get());
        auto shape = Access::Build(c, scale);
        // The object is pointed at the new shape before the old one is released by the assignment
        // below.
        s.object->setCollisionShape(shape->shape.get());
        s.shape = std::move(shape);
        s.key = key;
        s.scale = scale;
        if (inWorld)
            parts_->world->addCollisionObject(s.object.get());
        // A new shape can have another offset, so the object must be placed again even if the
        // transform stood still.
        moved = true;
    }
    int layer = c.gameObject()->layer;
    if (layer != s.builtLayer)
    {
        s.builtLayer = layer;
        s.actor.layerBits = 1u << (layer & 31);
        // Recreating the proxy makes the broadphase look for this object's pairs again, now that
        // layerBits holds the new layer.
        if (s.object->getBroadphaseHandle())
            parts_->world->refreshBroadphaseProxy(s.object.get());
    }
    s.object->setFriction(c.material.dynamicFriction);
    if (!moved)
        return;
    s.syncedVersion = t->version();
    btTransform frame = detail::ObjectPose(*t);
    if (s.isController)
        frame.setRotation(btQuaternion::getIdentity()); // the capsule stays upright
    // The offset turns with the frame. With offset (0,1,0), an object at (5,0,0) puts its shape at
    // (5,1,0), or at (4,0,0) when turned 90 degrees about z.
    s.object->setWorldTransform(frame * btTransform(btQuaternion::getIdentity(), s.shape->offset));
    if (s.object->getBroadphaseHandle())
        parts_->world->updateSingleAabb(s.object.get());
}

// Builds the body's single compound shape from all the colliders it owns, and derives centre of
// mass and inertia from them. The body leaves the world for the duration, since Bullet keeps
// bounds and contacts for the old shape.
void PhysicsModule::RebuildCompound(Rigidbody& b)
{
    auto& s = Access::Of(b);
    // Cleared at the start so that the SyncBody call near the end does not see an old request.
    s.needsRebuild = false;
    if (!s.registered)
        return;
    std::vector<Collider*> children;
    for (Collider* c : colliders_)
        if (Access::Of(*c).owner == &b)
            children.push_back(c);
    if (s.inWorld)
        parts_->world->removeRigidBody(s.body.get());
    s.inWorld = false;

    // Shapes and their poses in the object frame.
    struct Part
    {
        btTransform pose;
        btVector3 center, extents;
        float weight;
    };
    std::vector<Part> parts;
    float totalWeight = 0.0f;
    unsigned int layers = 0;
    for (Collider* c : children)
    {
        auto& cs = Access::Of(*c);
        btTransform chain;
        Vector3 scale;
        // Uses the body scale stored by Add or SyncBody, so all parts are built for the same
        // scale.
        ChainPose(c, &b, s.scale, chain, scale);
        ShapeKey key;
        Access::Key(*c, key);
        if (!cs.shape || !Access::SameShape(key, cs.key) || !SameScale(scale, cs.scale))
        {
            cs.shape = Access::Build(*c, scale);
            cs.key = key;
            cs.scale = scale;
        }
        if (cs.shape->shape->isConcave() && !b.isKinematic && !cs.warnedConcave)
        {
            cs.warnedConcave = true;
            Log::Warning("MeshCollider '" + c->name() +
                         "' is not convex but moves with a dynamic body; it will only "
                         "meet convex shapes");
        }
        cs.childPose = chain;
        btTransform pose = chain * btTransform(btQuaternion::getIdentity(), cs.shape->offset);
        btVector3 lo, hi;
        cs.shape->shape->getAabb(pose, lo, hi);
        btVector3 ext = (hi - lo) * 0.5f;
        // The extents are halves, so eight times their product is the volume of the part's
        // bounding box: a 2 by 1 by 1 box has halves 1, 0.5 and 0.5 and weighs 2. The floor keeps
        // a flat part from weighing nothing and totalWeight above zero.
        float w = std::max(1e-6f, ext.x() * ext.y() * ext.z() * 8.0f);
        parts.push_back({pose, (lo + hi) * 0.5f, ext, w});
        totalWeight += w;
        layers |= 1u << (c->gameObject()->layer & 31);
        cs.builtLayer = c->gameObject()->layer;
    }
    // Centre of mass: given, or the volume-weighted centre of the parts.
    btVector3 com(0, 0, 0);
    if (s.explicitCom)
        com = bt::ToBt(s.explicitComValue);
    else if (totalWeight > 0)
    {
        for (const Part& p : parts)
            com += p.center * (p.weight / totalWeight);
    }
    // Inertia from the parts' boxes, moved to the centre of mass.
    float m = std::max(b.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    for (const Part& p : parts)
    {
        float mi = m * p.weight / totalWeight;
        btVector3 size = p.extents * 2.0f;
        btVector3 d = p.center - com;
        // Each part adds the inertia of a solid box about its own centre plus mass times squared
        // distance from the axis. A unit cube of mass 6 at the centre gives 1 on each axis. Moved
        // 2 along x it keeps 1 about x, but gains 24 about y and z.
        inertia +=
            btVector3(mi / 12.0f * (size.y() * size.y() + size.z() * size.z()) + mi * (d.y() * d.y() + d.z() * d.z()),
                      mi / 12.0f * (size.x() * size.x() + size.z() * size.z()) + mi * (d.x() * d.x() + d.z() * d.z()),
                      mi / 12.0f * (size.x() * size.x() + size.y() * size.y()) + mi * (d.x() * d.x() + d.y() * d.y()));
    }
    // Without parts the sum is zero, so a body with no colliders gets a stand-alone value: mass 5
    // gives 0.5 per axis.
    if (parts.empty())
        inertia = btVector3(1, 1, 1) * (0.1f * m);
    // Bullet takes a zero inertia as infinite, which would stop the body from turning about that
    // axis.
    inertia.setMax(btVector3(1e-6f, 1e-6f, 1e-6f));

    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(children.size()));
    // Bullet puts a body's origin at its centre of mass, so the parts move back by com and the
    // body's pose moves forward by it. With com (1,0,0), a part at x = 3 is stored at x = 2, and
    // its place in the world is unchanged.
    btTransform shift(btQuaternion::getIdentity(), -com);
    for (std::size_t i = 0; i < children.size(); ++i)
    {
        compound->addChildShape(shift * parts[i].pose, Access::Of(*children[i]).shape->shape.get());
        // The index must match the position in actor.children, because ColliderOf turns Bullet's
        // child index into a collider with it.
        Access::Of(*children[i]).childIndex = static_cast<int>(i);
    }
    btTransform objectPose = detail::ObjectPose(*b.transform());
    // Must come before the assignment below, which frees the compound the body was using.
    s.body->setCollisionShape(compound.get());
    s.compound = std::move(compound);
    s.com = com;
    s.inertia = inertia;
    s.actor.children = children;
    s.actor.layerBits = layers;
    // A body has one friction and one bounciness, taken from its first registered child. Materials
    // on the other children have no effect here.
    if (!children.empty())
    {
        s.body->setFriction(children[0]->material.dynamicFriction);
        s.body->setRestitution(children[0]->material.bounciness);
    }
    btTransform world = objectPose * btTransform(btQuaternion::getIdentity(), com);
    s.body->setWorldTransform(world);
    // Set along with the world transform so that a shifted centre of mass does not look like
    // motion to Bullet.
    s.body->setInterpolationWorldTransform(world);
    s.mass = -1.0f; // re-applies mass and kinematic state
    // inWorld is still false, so this call makes no world changes and cannot re-enter
    // RebuildCompound. If it finds a new scale, needsRebuild stays set for the next sync. It has
    // to precede addRigidBody, which treats the body as dynamic or not according to the mass and
    // flags set here.
    SyncBody(b, lastDt_);
    parts_->world->addRigidBody(s.body.get());
    s.inWorld = true;
    // The world re-applies its gravity on add.
    if (!b.useGravity)
        s.body->setGravity(btVector3(0, 0, 0));
    s.body->activate(true);
    jointsDirty_ = true;
}

// Pushes the body's fields and any outside move into Bullet, then checks its children. Small
// changes are applied in place. A changed shape or scale is only flagged, and one rebuild at the
// end covers them all.
void PhysicsModule::SyncBody(Rigidbody& b, float)
{
    auto& s = Access::Of(b);
    btRigidBody& body = *s.body;
    if (b.mass != s.mass || b.isKinematic != s.kinematic)
    {
        bool wasKinematic = s.kinematic;
        // Bullet sorts a body into its lists and collision groups when it is added, so switching
        // between kinematic and dynamic means leaving and joining the world again. A stored mass
        // of -1 marks a first application, where this is not needed.
        bool modeChanged = s.mass >= 0 && wasKinematic != b.isKinematic;
        if (modeChanged && s.inWorld)
            parts_->world->removeRigidBody(&body);
        s.mass = b.mass;
        s.kinematic = b.isKinematic;
        if (b.isKinematic)
        {
            body.setMassProps(0, btVector3(0, 0, 0));
            body.updateInertiaTensor(); // else the solver still turns it with the old inertia
            body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            body.forceActivationState(DISABLE_DEACTIVATION);
        }
        else
        {
            float m = std::max(b.mass, 1e-4f);
            // Inertia was computed for the mass of the last rebuild; scale it to the new mass.
            btVector3 inertia = s.inertia;
            body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            body.setMassProps(m, inertia);
            body.updateInertiaTensor();
            // Has to be forced, because Bullet's ordinary setter will not leave
            // DISABLE_DEACTIVATION, the state a kinematic body was given.
            body.forceActivationState(ACTIVE_TAG);
            body.activate(true);
        }
        if (modeChanged && s.inWorld)
        {
            parts_->world->addRigidBody(&body);
            if (!b.useGravity)
                body.setGravity(btVector3(0, 0, 0));
        }
    }
    if (b.useGravity != s.gravity)
    {
        s.gravity = b.useGravity;
        if (b.useGravity)
        {
            // The flag decides whether later changes of the world's gravity reach this body. The
            // gravity it already holds is separate and must be set as well.
            body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(parts_->world->getGravity());
        }
        else
        {
            body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(btVector3(0, 0, 0));
        }
        body.activate(true);
    }
    int constraints = static_cast<int>(b.constraints);
    if (constraints != s.constraints)
    {
        s.constraints = constraints;
        // A set bit freezes its axis by giving a factor of 0. Constraints of 66, which is 2 + 64,
        // give linear factors (0,1,1) and angular factors (1,1,0).
        auto free = [&](int bit) { return (constraints & bit) ? 0.0f : 1.0f; };
        body.setLinearFactor(btVector3(free(2), free(4), free(8)));
        body.setAngularFactor(btVector3(free(16), free(32), free(64)));
    }
    Transform* t = b.transform();
    if (t->version() != s.writtenVersion)
    {
        // Code moved the object: teleport a dynamic body, lead a kinematic one (Bullet derives its velocity).
        s.writtenVersion = t->version();
        Vector3 scale = t->lossyScale();
        // A new scale changes the shapes themselves, so moving the body is not enough.
        if (!SameScale(scale, s.scale))
        {
            s.scale = scale;
            s.needsRebuild = true;
        }
        btTransform world = detail::ObjectPose(*t) * btTransform(btQuaternion::getIdentity(), s.com);
        body.setWorldTransform(world);
        if (!b.isKinematic)
            body.setInterpolationWorldTransform(world);
        s.hasPrevious = false;
        if (s.inWorld)
            parts_->world->updateSingleAabb(&body);
        body.activate(true);
    }
    // Children moved or reshaped relative to the body.
    unsigned int layers = 0;
    for (Collider* c : s.actor.children)
    {
        auto& cs = Access::Of(*c);
        layers |= 1u << (c->gameObject()->layer & 31);
        ShapeKey key;
        Access::Key(*c, key);
        btTransform chain;
        Vector3 scale;
        // A collider on the body's own object has no chain to walk, so its pose is the identity
        // and its scale the body's.
        if (c->transform() == t)
        {
            chain.setIdentity();
            scale = s.scale;
        }
        else
            ChainPose(c, &b, s.scale, chain, scale);
        if (!Access::SameShape(key, cs.key) || !SameScale(scale, cs.scale))
        {
            // The rebuild computes this child's pose again, so there is no point in updating it
            // here.
            s.needsRebuild = true;
            continue;
        }
        // Only the pose changed, so the child is moved inside the existing compound. Centre of
        // mass and inertia stay as the last rebuild left them.
        if (!(chain == cs.childPose) && s.compound && cs.childIndex >= 0)
        {
            cs.childPose = chain;
            s.compound->updateChildTransform(cs.childIndex,
                                             btTransform(btQuaternion::getIdentity(), -s.com) * chain *
                                                 btTransform(btQuaternion::getIdentity(), cs.shape->offset));
            body.activate(true);
        }
    }
    // The body carries the layers of all its children together: layers 0 and 3 give 1 + 8 = 9.
    // With no children there is nothing to refresh.
    if (layers != s.actor.layerBits && !s.actor.children.empty())
    {
        s.actor.layerBits = layers;
        if (s.inWorld)
            parts_->world->refreshBroadphaseProxy(&body);
    }
    if (s.needsRebuild && s.inWorld)
        RebuildCompound(b);
}

// Builds each joint again, not only those that changed, so the cost grows with the number of
// joints whenever one is dirty.
void PhysicsModule::RebuildJoints()
{
    jointsDirty_ = false;
    for (Joint* j : joints_)
    {
        // Done before the checks below, so a joint that is broken or can no longer be built also
        // lets go of its old constraint.
        j->Release(*this);
        if (j->broken_)
            continue;
        Rigidbody* a = j->body();
        Rigidbody* b = j->connectedBody.get();
        // The joint's own body must be registered and differ from the connected one. The connected
        // body may be null, but if given it must be registered too.
        if (!a || !Access::Of(*a).registered || a == b || (b && !Access::Of(*b).registered))
            continue;
        // Sync compares these with the joint's current bodies to notice a swap, and removing a
        // body uses them to find the joints to release.
        j->builtA_ = a;
        j->builtB_ = b;
        j->constraint_ = j->Build(*this);
        if (!j->constraint_)
            continue;
        j->feedback_ = std::make_unique<btJointFeedback>();
        // Bullet keeps this raw pointer and writes the joint's forces through it, so feedback_
        // must live as long as the constraint uses it.
        j->constraint_->setJointFeedback(j->feedback_.get());
        // Bullet's second argument turns collisions between the linked bodies off, hence the
        // negation.
        parts_->world->addConstraint(j->constraint_.get(), !j->enableCollision);
        if ((j->massScale != 1.0f || j->connectedMassScale != 1.0f) && !j->warnedMassScale_)
        {
            j->warnedMassScale_ = true;
            Log::Warning("Joint '" + j->name() + "': mass scales are not simulated and are treated as 1");
        }
    }
}

} // namespace engine
