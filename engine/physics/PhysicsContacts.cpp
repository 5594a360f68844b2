// Trigger and collision pairs read from Bullet's contacts, and their callbacks.
#include "engine/physics/PhysicsModule.h"

#include <algorithm>
#include <exception>
#include <functional>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/runtime/Log.h"

namespace engine
{
using detail::Access;
using detail::Actor;

namespace
{
constexpr float kContactSlop = 1e-3f; // contact points closer than this count as touching

// The smaller index goes in the high half, so the key is the same whichever collider comes first:
// indexes 7 and 3 give (3 << 32) | 7 in either order. One pair of colliders therefore has one
// record, however Bullet orders it.
std::uint64_t PairKey(const Collider* a, const Collider* b)
{
    std::uint64_t ia = a->id().index, ib = b->id().index;
    return (std::min(ia, ib) << 32) | std::max(ia, ib);
}

// A hook that throws a std::exception is logged and control returns to the caller, so the
// remaining listeners and pairs still get their calls.
void CallSafely(const char* hook, Component* c, const std::function<void()>& fn)
{
    try
    {
        fn();
    }
    catch (const std::exception& e)
    {
        Log::Error(std::string(hook) + " on '" + c->name() + "' threw: " + e.what());
    }
}

/// The components that hear about a collider: its object's and its body's object's, active ones only.
std::vector<Component*> Listeners(const Collider* self)
{
    // The pointers are gathered before any hook runs, because a hook may add or remove components
    // and upset a loop over the live list. Whether each component is active is checked at
    // delivery.
    std::vector<Component*> out;
    GameObject* g1 = self->gameObject();
    Rigidbody* rb = Access::Of(*self).attached;
    GameObject* g2 = rb ? rb->gameObject() : nullptr;
    // When collider and body sit on the same object the second entry becomes null, so no component
    // is told twice.
    for (GameObject* g : {g1, g2 == g1 ? nullptr : g2})
        if (g && !g->destroyPending())
            for (const auto& c : g->components())
                out.push_back(c.get());
    return out;
}

// A collider without a body counts as standing still.
Vector3 BodyPointVelocity(const Collider* c, const btVector3& p)
{
    Rigidbody* b = Access::Of(*c).attached;
    if (!b || !Access::Of(*b).body)
        return {};
    // The velocities before the step: after it, the solver has already stopped the impact.
    const auto& s = Access::Of(*b);
    // Linear velocity plus spin cross lever arm: linear (3, 0, 0), spin (0, 2, 0) and a lever of
    // (1, 0, 0) from the centre of mass give (3, 0, -2).
    return bt::FromBt(s.preLinear + s.preAngular.cross(p - s.body->getCenterOfMassPosition()));
}
} // namespace

// Runs after stepCount_ has gone up and before Dispatch. It stamps each touching pair with the
// current step, and Dispatch takes a pair with an older stamp as ended.
void PhysicsModule::CollectPairs()
{
    btDispatcher* dispatcher = parts_->world->getDispatcher();
    int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i)
    {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int k = 0; k < m->getNumContacts(); ++k)
        {
            // Colliders are looked up per contact point, not per manifold, since a body's compound
            // holds several colliders and the point's index tells which one was touched.
            const btManifoldPoint& p = m->getContactPoint(k);
            // Positive distance is a gap and negative is penetration: 0.0005 apart still counts as
            // touching, 0.002 does not.
            if (p.getDistance() > kContactSlop)
                continue;
            Collider* c0 = ColliderOf(o0, p.m_index0);
            Collider* c1 = ColliderOf(o1, p.m_index1);
            if (!c0 || !c1 || c0 == c1)
                continue;
            auto& s0 = Access::Of(*c0);
            auto& s1 = Access::Of(*c1);
            bool trigger = c0->isTrigger || c1->isTrigger;
            if (!trigger)
            {
                // Collision callbacks need a simulated body on one side; controllers report their own hits.
                auto dynamicBody = [](const detail::ColliderState& s) { return s.owner && !s.owner->isKinematic; };
                if (s0.isController || s1.isController || (!dynamicBody(s0) && !dynamicBody(s1)))
                    continue;
            }
            std::uint64_t key = PairKey(c0, c1);
            auto& rec = pairs_[key];
            // The map lookup leaves an empty pointer for a new key. Which collider is a and which
            // is b is settled here and kept for the life of the record.
            if (!rec)
            {
                rec = std::make_unique<detail::PairRecord>();
                rec->a = c0;
                rec->b = c1;
                rec->trigger = trigger;
            }
            // Bullet may list the two objects the other way round from when the record was made,
            // so the sides are matched to the record again at each point.
            bool swapped = rec->a.get() != c0;
            Collider* a = swapped ? c1 : c0;
            Collider* b = swapped ? c0 : c1;
            // The first accepted point of a step clears the last step's contacts and impulse;
            // later points of the same pair, from this manifold or another, add to them.
            if (rec->lastStep != stepCount_)
            {
                rec->lastStep = stepCount_;
                if (!trigger)
                {
                    for (auto* col : {&rec->forA, &rec->forB})
                    {
                        col->contacts.clear();
                        col->impulse = {};
                    }
                    btVector3 mid = (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f;
                    // Velocity of b as seen from a: if a falls at (0, -5, 0) onto a resting b, a
                    // is given (0, 5, 0) and b the opposite.
                    Vector3 rel = BodyPointVelocity(b, mid) - BodyPointVelocity(a, mid);
                    auto fill = [](Collision& col, Collider* other, const Vector3& relative)
                    {
                        col.collider = other;
                        col.rigidbody = Access::Of(*other).attached;
                        col.gameObject = other->gameObject();
                        col.transform = col.rigidbody ? col.rigidbody->transform() : other->transform();
                        col.relativeVelocity = relative;
                    };
                    fill(rec->forA, b, rel);
                    fill(rec->forB, a, -rel);
                }
            }
            // A trigger pair needs only its step stamp, as its callbacks receive just the other
            // collider.
            if (trigger)
                continue;
            // Bullet's normal points from body 1 towards body 0.
            Vector3 n0 = bt::FromBt(p.m_normalWorldOnB);
            // The normal points towards c0. When swapped, a is c1, so the sign is flipped to keep
            // it pointing towards a.
            Vector3 toA = swapped ? -n0 : n0;
            Vector3 point = bt::FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
            float impulse = p.getAppliedImpulse();
            rec->forA.contacts.push_back({point, toA, p.getDistance(), a, b});
            rec->forB.contacts.push_back({point, -toA, p.getDistance(), b, a});
            // Each side sums the push it received: two points of 2 and 3 along the same normal
            // give a 5 towards a, and b the same the other way.
            rec->forA.impulse += toA * impulse;
            rec->forB.impulse -= toA * impulse;
        }
    }
}

// Works in two passes: the first turns the records into events and drops ended pairs, the second
// runs the hooks. Hooks can change pairs_, so none may run while it is being walked.
void PhysicsModule::Dispatch()
{
    struct Event
    {
        int kind; // 0 enter, 1 stay, 2 exit
        std::uint64_t key;
        Ref<Collider> a, b;
        bool trigger;
        std::unique_ptr<detail::PairRecord> ended;
    };
    std::vector<Event> events;
    for (auto it = pairs_.begin(); it != pairs_.end();)
    {
        detail::PairRecord& rec = *it->second;
        if (rec.lastStep == stepCount_)
        {
            events.push_back({rec.entered ? 1 : 0, it->first, rec.a, rec.b, rec.trigger, nullptr});
            rec.entered = true;
            ++it;
        }
        else
        {
            // The event takes over the record, as the exit callback still needs its data after the
            // map entry is erased.
            Event e{2, it->first, rec.a, rec.b, rec.trigger, std::move(it->second)};
            events.push_back(std::move(e));
            it = pairs_.erase(it);
        }
    }
    // A fixed order keeps runs repeatable.
    std::sort(events.begin(), events.end(), [](const Event& x, const Event& y) { return x.key < y.key; });
    dispatching_ = true;
    for (Event& e : events)
    {
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        // A hook run for an earlier event may have destroyed or unregistered either collider.
        if (!a || !b || !Access::Of(*a).registered || !Access::Of(*b).registered)
            continue;
        if (e.trigger)
        {
            DeliverTrigger(e.kind, a, b);
            if (Access::Of(*b).registered && Access::Of(*a).registered)
                DeliverTrigger(e.kind, b, a);
            continue;
        }
        detail::PairRecord* rec = e.ended ? e.ended.get() : nullptr;
        if (!rec)
        {
            // An earlier hook may have ended this pair through EndPairsOf, so the record is looked
            // up afresh by key instead of keeping a pointer from the first pass.
            auto it = pairs_.find(e.key);
            if (it == pairs_.end())
                continue;
            rec = it->second.get();
        }
        if (e.kind == 2)
        {
            // An exit reports no contact points, but relative velocity and impulse keep their
            // values from the last step in touch.
            rec->forA.contacts.clear();
            rec->forB.contacts.clear();
        }
        // Both views are copied before the first delivery, because a hook may erase the record
        // that rec points to.
        Collision forA = rec->forA;
        Collision forB = rec->forB;
        DeliverCollision(e.kind, a, forA);
        if (Access::Of(*b).registered)
            DeliverCollision(e.kind, b, forB);
    }
    dispatching_ = false;
}

void PhysicsModule::DeliverTrigger(int kind, Collider* self, Collider* other)
{
    for (Component* c : Listeners(self))
    {
        // Checked right before each call, since an earlier listener's hook may have disabled or
        // destroyed this component.
        if (!c->isActiveAndEnabled() || c->destroyPending())
            continue;
        CallSafely("trigger callback", c,
                   [&]
                   {
                       if (kind == 0)
                           Hooks::OnTriggerEnter(*c, other);
                       else if (kind == 1)
                           Hooks::OnTriggerStay(*c, other);
                       else
                           Hooks::OnTriggerExit(*c, other);
                   });
    }
}

void PhysicsModule::DeliverCollision(int kind, Collider* self, const Collision& collision)
{
    for (Component* c : Listeners(self))
    {
        if (!c->isActiveAndEnabled() || c->destroyPending())
            continue;
        CallSafely("collision callback", c,
                   [&]
                   {
                       if (kind == 0)
                           Hooks::OnCollisionEnter(*c, collision);
                       else if (kind == 1)
                           Hooks::OnCollisionStay(*c, collision);
                       else
                           Hooks::OnCollisionExit(*c, collision);
                   });
    }
}

// Records are moved out of pairs_ before any callback, so hooks that change the map cannot disturb
// the loop. Only the partner is told; c itself gets no exit.
void PhysicsModule::EndPairsOf(Collider* c)
{
    std::vector<std::unique_ptr<detail::PairRecord>> ended;
    for (auto it = pairs_.begin(); it != pairs_.end();)
    {
        if (it->second->a.get() == c || it->second->b.get() == c)
        {
            ended.push_back(std::move(it->second));
            it = pairs_.erase(it);
        }
        else
            ++it;
    }
    if (unloading_)
        return;
    // The partner hears the exit now, while this collider can still be read.
    for (auto& rec : ended)
    {
        // Dispatch sets entered when it queues the enter event; a pair that never got that far
        // ends silently.
        if (!rec->entered)
            continue;
        bool selfIsA = rec->a.get() == c;
        Collider* other = selfIsA ? rec->b.get() : rec->a.get();
        if (!other || !Access::Of(*other).registered)
            continue;
        if (rec->trigger)
            DeliverTrigger(2, other, c);
        else
        {
            // The partner's own view is sent: if c is a, the partner is b and gets forB.
            Collision col = selfIsA ? rec->forB : rec->forA;
            col.contacts.clear();
            DeliverCollision(2, other, col);
        }
    }
}

} // namespace engine
