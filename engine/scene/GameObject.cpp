/*
 * Keeps an object's components and works out whether it is active, which depends on its own flag
 * and on those of its ancestors. The answer is remembered per object and checked against one
 * version number shared by all objects. SetActive changes the flag, moves that version on and then
 * has the scene activate or deactivate the components below. Added components are stored and
 * linked here before the scene hears of them. The static searches go through the active scene and
 * return active objects not waiting to be destroyed, unless a path is given, where only the active
 * state is checked here.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/reflect/TypeInfo.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

namespace engine
{
GameObject::GameObject(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name, Transform* parent)
{
    // A parent decides the scene, so a child joins its parent's scene even when another one is
    // active.
    Scene* s = parent ? parent->gameObject()->scene() : SceneManager::GetActiveScene();
    if (!s)
    {
        Log::Error("GameObject::Create('" + name + "') with no open scene");
        return nullptr;
    }
    return s->CreateGameObject(name, parent);
}

bool GameObject::activeInHierarchy() const
{
    // The shared version starts at 1 and each object's at 0, so the first call computes. A
    // mismatch recurses up the parents and refreshes their answers too; siblings asked later then
    // stop at the first parent already up to date.
    if (activeVersion_ != hierarchyVersion_)
    {
        const GameObject* parent = parentObject();
        activeMemo_ = activeSelf_ && (!parent || parent->activeInHierarchy());
        activeVersion_ = hierarchyVersion_;
    }
    return activeMemo_;
}

GameObject* GameObject::parentObject() const
{
    Transform* p = transform_ ? transform_->parent() : nullptr;
    return p ? p->gameObject() : nullptr;
}

void GameObject::SetActive(bool on)
{
    if (activeSelf_ == on)
        return;
    // Must be read before the flag changes, as PropagateActive compares the old state with the new
    // one.
    bool was = activeInHierarchy();
    activeSelf_ = on;
    // Without this, activeInHierarchy would keep returning the remembered answer and
    // PropagateActive would see no change.
    HierarchyChanged();
    PropagateActive(was);
}

void GameObject::PropagateActive(bool wasActive)
{
    // Under an inactive parent both states are false, so flipping the flag there reaches no
    // component.
    bool now = activeInHierarchy();
    if (now == wasActive || !scene_)
        return;
    std::vector<GameObject*> all;
    // Inactive objects are included because, when switching off, this object already counts as
    // inactive and the list would otherwise be empty. The list is complete before the scene calls
    // begin, parents ahead of children.
    CollectSelfAndChildren(all, true);
    for (GameObject* g : all)
    {
        // Only objects whose own flag is on change state with an ancestor.
        if (!g->activeInHierarchy() && now)
            continue;
        // Indexing with a fresh size check keeps the loop valid if a call below adds a component
        // and the vector reallocates.
        for (std::size_t i = 0; i < g->components_.size(); ++i)
        {
            Component* c = g->components_[i].get();
            if (now)
                scene_->ActivateComponent(c);
            else
                scene_->DeactivateComponent(c);
        }
    }
}

Component* GameObject::AddComponent(const std::string& typeName)
{
    const TypeDesc* type = TypeRegistry::Find(typeName);
    if (!type || !type->createObject)
    {
        Log::Warning("Unknown component type '" + typeName + "' on '" + name_ + "'");
        return nullptr;
    }
    Object* made = type->createObject();
    auto* c = dynamic_cast<Component*>(made);
    if (!c)
    {
        // Nothing owns the new object yet, so it has to be freed on this path.
        delete made;
        Log::Warning("Type '" + typeName + "' is not a component");
        return nullptr;
    }
    return AddComponentOwned(std::unique_ptr<Component>(c));
}

// Takes ownership and links the component before telling the scene, since Awake and OnEnable may
// run inside that call and use gameObject() or transform(). The first Transform added becomes the
// object's transform; later ones don't replace it.
Component* GameObject::AddComponentOwned(std::unique_ptr<Component> c)
{
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    if (auto* t = dynamic_cast<Transform*>(raw); t && !transform_)
        transform_ = t;
    if (scene_)
        scene_->OnComponentAdded(raw);
    return raw;
}

Component* GameObject::GetComponentByTypeName(const std::string& typeName) const
{
    const TypeDesc* wanted = TypeRegistry::Find(typeName);
    for (auto& c : components_)
    {
        if (c->destroyPending())
            continue;
        const TypeDesc& t = c->GetType();
        // A base type's name also finds components derived from it. If the name isn't registered,
        // wanted is null and only an exact type name matches.
        if (t.name == typeName || (wanted && t.IsA(*wanted)))
            return c.get();
    }
    return nullptr;
}

// Lists depth first: the object, then each child's whole subtree in child order. The InChildren
// look-ups depend on this, as the first match can be on the object itself.
void GameObject::CollectSelfAndChildren(std::vector<GameObject*>& out, bool includeInactive) const
{
    if (!includeInactive && !activeInHierarchy())
        return;
    out.push_back(const_cast<GameObject*>(this));
    if (!transform_)
        return;
    for (Transform* child : transform_->children())
    {
        GameObject* g = child->gameObject();
        // The child's own flag is enough here, because this object is already known to be active
        // in the hierarchy.
        if (!includeInactive && !g->activeSelf())
            continue;
        g->CollectSelfAndChildren(out, includeInactive);
    }
}

GameObject* GameObject::Find(const std::string& nameOrPath)
{
    Scene* s = SceneManager::GetActiveScene();
    if (!s)
        return nullptr;
    if (nameOrPath.find('/') != std::string::npos)
    {
        GameObject* g = s->FindByPath(nameOrPath, false);
        return g && g->activeInHierarchy() ? g : nullptr;
    }
    // When several objects share the name, the first in the scene's list wins; empty slots in that
    // list are skipped.
    for (GameObject* g : s->objects())
        if (g && g->name_ == nameOrPath && !g->destroyPending() && g->activeInHierarchy())
            return g;
    return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag)
{
    Scene* s = SceneManager::GetActiveScene();
    if (!s)
        return nullptr;
    for (GameObject* g : s->objects())
        if (g && g->tag == tag && !g->destroyPending() && g->activeInHierarchy())
            return g;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag)
{
    std::vector<GameObject*> out;
    if (Scene* s = SceneManager::GetActiveScene())
        for (GameObject* g : s->objects())
            if (g && g->tag == tag && !g->destroyPending() && g->activeInHierarchy())
                out.push_back(g);
    return out;
}
} // namespace engine
