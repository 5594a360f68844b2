#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine
{
class Component;
class Transform;
class Scene;
class TypeDesc;

/// A named scene object with a tag, a layer, an active flag, a transform and components.
class GameObject final : public Object
{
  public:
    /// Creates an empty object (with its transform) in the active scene, at the root or under parent.
    static GameObject* Create(const std::string& name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    std::string tag = "Untagged";
    int layer = 0;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    /// Runs OnEnable/OnDisable on the components whose effective state changes, children included.
    void SetActive(bool on);
    bool CompareTag(const std::string& t) const { return tag == t; }

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    /// Adds a component: Awake and OnEnable run inside the call (unless the scene is being built).
    template <class T> T* AddComponent() { return static_cast<T*>(AddComponentOwned(std::make_unique<T>())); }
    /// By registered type name; null (and a log line) for an unknown name.
    Component* AddComponent(const std::string& typeName);
    Component* AddComponentOwned(std::unique_ptr<Component> c);

    template <class T> T* GetComponent() const
    {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending())
                return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const
    {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending())
                out.push_back(t);
        return out;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    /// Components in order of addition; the transform is first.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component* GetComponentByTypeName(const std::string& typeName) const;

    /// Active objects only; a name with '/' is a path from a root object.
    static GameObject* Find(const std::string& nameOrPath);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

    /// Order of listing among all objects: scene order, then spawn order.
    std::uint64_t sequence() const { return sequence_; }

  private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    GameObject(std::string name, Scene* scene);
    void CollectSelfAndChildren(std::vector<GameObject*>& out, bool includeInactive) const;
    GameObject* parentObject() const;
    void PropagateActive(bool wasActive);
    // Every active flag or parent change forgets the remembered activeInHierarchy answers.
    static void HierarchyChanged() { ++hierarchyVersion_; }

    std::string name_;
    bool activeSelf_ = true;
    Scene* scene_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::uint64_t sequence_ = 0;
    // The frame passes ask every object each time; the parent walk is remembered until the hierarchy changes.
    static inline std::uint64_t hierarchyVersion_ = 1;
    mutable std::uint64_t activeVersion_ = 0;
    mutable bool activeMemo_ = false;
};
} // namespace engine

namespace engine
{
template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const
{
    std::vector<GameObject*> all;
    CollectSelfAndChildren(all, includeInactive);
    for (GameObject* g : all)
        if (T* t = g->GetComponent<T>())
            return t;
    return nullptr;
}
template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const
{
    std::vector<GameObject*> all;
    CollectSelfAndChildren(all, includeInactive);
    std::vector<T*> out;
    for (GameObject* g : all)
        for (T* t : g->GetComponents<T>())
            out.push_back(t);
    return out;
}
template <class T> T* GameObject::GetComponentInParent(bool includeInactive) const
{
    for (const GameObject* g = this; g; g = g->parentObject())
    {
        if (!includeInactive && !g->activeInHierarchy())
            continue;
        if (T* c = g->GetComponent<T>())
            return c;
    }
    return nullptr;
}

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInParent(bool includeInactive) const
{
    return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const
{
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponents() const { return gameObject_->GetComponents<T>(); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const
{
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
} // namespace engine

#include "engine/scene/Transform.h"

// Reference fields need the codecs wherever components are reflected.
#include "engine/content/RefCodec.h"
