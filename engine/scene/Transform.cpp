/*
 * Stores a local pose and works out the world pose on demand from the parent chain. Setters change
 * local values and mark the subtree dirty; the next read rebuilds the matrix and rotation and
 * caches them. World-space setters convert into the parent's space and end in the local ones.
 * Reparenting must keep parent_ and the parent's children_ in step, and has to mark the pose dirty
 * once the links are in place.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/runtime/Log.h"
#include "engine/scene/GameObject.h"

namespace engine
{
void Transform::Reflect(TypeInfo<Transform>&)
{
    // Pose is written by the scene loader from the object's own position, rotation and scale keys.
}

void Transform::MarkDirty()
{
    // Counted and reported before the early return, so a second move is noticed even if nobody
    // read the matrix in between.
    ++version_;
    if (observer_)
        observer_->OnTransformMoved(*this);
    if (dirty_)
        return; // a dirty transform's children are dirty already
    dirty_ = true;
    for (Transform* c : children_)
        c->MarkDirty();
}

const Matrix4x4& Transform::localToWorldMatrix() const
{
    if (dirty_)
    {
        Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        if (parent_)
        {
            // Reading the parent cleans it first, so a clean transform does not end up below a
            // dirty one. MarkDirty's early return depends on that.
            world_ = parent_->localToWorldMatrix() * local;
            // Built from quaternions instead of being taken from the matrix, so scale does not
            // distort it.
            worldRotation_ = (parent_->rotation() * localRotation_).normalized();
        }
        else
        {
            world_ = local;
            worldRotation_ = localRotation_;
        }
        dirty_ = false;
    }
    return world_;
}

Vector3 Transform::position() const { return localToWorldMatrix().GetPosition(); }

Quaternion Transform::rotation() const
{
    // Called only to refresh worldRotation_.
    localToWorldMatrix();
    return worldRotation_;
}

// With an unrotated, unscaled parent at (10,0,0), a world position of (12,0,0) is stored as local
// (2,0,0).
void Transform::SetPosition(const Vector3& p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

void Transform::SetRotation(const Quaternion& q)
{
    // The parent's inverse cancels its rotation, so parent times local gives q again.
    SetLocalRotation(parent_ ? (Quaternion::Inverse(parent_->rotation()) * q).normalized() : q.normalized());
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q)
{
    SetPosition(p);
    SetRotation(q);
}

void Transform::SetLocalPosition(const Vector3& p)
{
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q)
{
    localRotation_ = q;
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s)
{
    localScale_ = s;
    MarkDirty();
}

// Multiplies scales axis by axis and ignores rotation, so below a rotated parent with uneven scale
// the result is only approximate.
Vector3 Transform::lossyScale() const
{
    Vector3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_)
        s = Vector3::Scale(s, p->localScale_);
    return s;
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const
{
    // The inverse is computed anew on every call; keep it in a local when converting many points.
    return localToWorldMatrix().inverse().MultiplyPoint3x4(p);
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const
{
    return localToWorldMatrix().inverse().MultiplyVector(v);
}

void Transform::Translate(const Vector3& d, Space space)
{
    SetPosition(position() + (space == Space::Self ? TransformDirection(d) : d));
}

void Transform::Rotate(const Vector3& eulerDeg, Space space)
{
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    Quaternion r = Quaternion::Euler(eulerDeg);
    if (space == Space::Self)
        SetLocalRotation((localRotation_ * r).normalized());
    else
        SetRotation((r * rotation()).normalized());
}

void Transform::Rotate(const Vector3& axis, float angleDeg, Space space)
{
    if (space == Space::Self)
        SetLocalRotation((localRotation_ * Quaternion::AngleAxis(angleDeg, axis)).normalized());
    else
        SetRotation((Quaternion::AngleAxis(angleDeg, axis) * rotation()).normalized());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angleDeg)
{
    Quaternion q = Quaternion::AngleAxis(angleDeg, axis);
    // The offset from the point is turned, then added back: from (3,0,0), half a turn about the y
    // axis through (1,0,0) turns offset (2,0,0) into (-2,0,0) and ends at (-1,0,0).
    SetPosition(point + q * (position() - point));
    SetRotation((q * rotation()).normalized());
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp)
{
    Vector3 d = worldPoint - position();
    // A target at the transform's own position gives no direction, so the rotation stays as it is.
    if (d.sqrMagnitude() > 0.0f)
        SetRotation(Quaternion::LookRotation(d, worldUp));
}

// Unlinks both sides but does not mark the pose dirty; a caller that keeps the transform must do
// so, as SetParent does.
void Transform::Detach()
{
    if (!parent_)
        return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    GameObject::HierarchyChanged();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays)
{
    if (newParent == parent_)
        return;
    // The walk starts at newParent itself, so making a transform its own parent is refused as
    // well. A null parent passes and makes it a root.
    for (Transform* p = newParent; p; p = p->parent_)
        if (p == this)
        {
            Log::Error("SetParent would make '" + name() + "' its own ancestor");
            return;
        }
    // Read before Detach, because all four values depend on the old parent chain.
    bool wasActive = gameObject()->activeInHierarchy();
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    Detach();
    parent_ = newParent;
    GameObject::HierarchyChanged();
    if (newParent)
        newParent->children_.push_back(this);
    if (worldPositionStays)
    {
        Vector3 ps = newParent ? newParent->lossyScale() : Vector3::one();
        // A world scale of 4 under a parent scale of 2 becomes local 2. On an axis where the
        // parent's scale is 0 the world value is kept, which avoids a division by zero.
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
        localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
        MarkDirty();
        dirty_ = true;
        SetPosition(worldPos);
        SetRotation(worldRot);
    }
    else
        MarkDirty();
    // Children see a new parent chain (physics rebuilds compound shapes from this).
    std::vector<GameObject*> all;
    gameObject()->CollectSelfAndChildren(all, true);
    for (GameObject* g : all)
        for (auto& c : g->components())
            Hooks::OnTransformParentChanged(*c);
    // Comes last, with the earlier state, because the new parents may change whether the object is
    // active.
    gameObject()->PropagateActive(wasActive);
}

Transform* Transform::root() const
{
    const Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return const_cast<Transform*>(t);
}

// Goes down one level per path part: "Arm/Hand" looks for a child "Arm", then for "Hand" among its
// children. The first child with a matching name is taken without trying later namesakes, and a
// missing part gives null.
Transform* Transform::Find(const std::string& path) const
{
    const Transform* cur = this;
    std::size_t start = 0;
    while (cur && start <= path.size())
    {
        std::size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject()->name() == part)
            {
                next = c;
                break;
            }
        cur = next;
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur);
}

// A transform counts as a child of itself; a null argument gives false.
bool Transform::IsChildOf(const Transform* other) const
{
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other)
            return true;
    return false;
}

int Transform::GetSiblingIndex() const
{
    if (!parent_)
    {
        // Roots keep listing order.
        return 0;
    }
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index)
{
    if (!parent_)
        return;
    auto& s = parent_->children_;
    // Removed before clamping, so the limit is the count of the others: moving A to 5 in A, B, C
    // clamps to 2 and gives B, C, A. SetAsLastSibling relies on this clamp.
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling()
{
    if (parent_)
        SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}
} // namespace engine
