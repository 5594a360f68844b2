#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"

namespace engine
{
class Component;

/// The open set of game objects. Its name is fixed when it is created; per-map files use it.
class Scene
{
  public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }

    GameObject* CreateGameObject(const std::string& name, Transform* parent = nullptr);
    /// Marks an object (with its children) or a component for removal at the end of the frame.
    void Destroy(Object* target, float delay = 0.0f);
    /// Removes what was marked this frame: OnDisable, then OnDestroy, children first.
    void FlushDestroys();
    /// Unloads everything at once (scene change, shutdown).
    void Unload();

    /// Every live object in listing order (scene order, then spawn order); inactive ones included.
    const std::vector<GameObject*>& objects() const { return objects_; }
    std::vector<GameObject*> rootObjects() const;
    GameObject* FindByPath(const std::string& path, bool includeInactive = true) const;
    GameObject* FindIgnoreCase(const std::string& name, bool includeInactive = false) const;

    template <class T> T* FindObjectOfType(bool includeInactive = false) const
    {
        for (GameObject* g : objects_)
        {
            if (!g || g->destroyPending() || (!includeInactive && !g->activeInHierarchy()))
                continue;
            for (auto& c : g->components())
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending() && (includeInactive || c->enabled()))
                    return t;
        }
        return nullptr;
    }
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const
    {
        std::vector<T*> out;
        for (GameObject* g : objects_)
        {
            if (!g || g->destroyPending() || (!includeInactive && !g->activeInHierarchy()))
                continue;
            for (auto& c : g->components())
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending() && (includeInactive || c->enabled()))
                    out.push_back(t);
        }
        return out;
    }

    /// Whether a comes before b in listing order (the order of FindObjectsOfType): by object, then on one
    /// object by order of addition.
    static bool ListedBefore(const Component* a, const Component* b);

    /// While a batch is open, new components are not woken; CloseBatch wakes them all in order:
    /// Awake for every object, then OnEnable for the active ones; Start waits for the next frame pass.
    void OpenBatch();
    void CloseBatch();
    bool batchOpen() const { return batchDepth_ > 0; }

    /// Frame passes, called by the runtime.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void RunOnGUI();
    /// Calls fn on every active and enabled component but the transforms, in listing order.
    void ForEachActiveComponent(const std::function<void(Component&)>& fn);

    // Internal: used by GameObject and Component.
    void OnComponentAdded(Component* c);
    void QueueStart(Component* c);
    void ActivateComponent(Component* c);
    void DeactivateComponent(Component* c);
    std::uint64_t NextSequence() { return ++sequence_; }

  private:
    friend class SceneManager;
    void Remove(GameObject* g);
    void DestroyNow(GameObject* g);
    void DestroyComponentNow(Component* c);
    struct DelayedDestroy
    {
        ObjectId id;
        double time;
    };

    std::string name_;
    int buildIndex_ = -1;
    bool loaded_ = true;
    std::vector<std::unique_ptr<GameObject>> owned_;
    std::vector<GameObject*> objects_;
    std::vector<ObjectId> pendingDestroy_;
    std::vector<DelayedDestroy> delayedDestroy_;
    std::vector<ObjectId> pendingStart_;
    std::vector<ObjectId> batchComponents_;
    int batchDepth_ = 0;
    std::uint64_t sequence_ = 0;
    bool unloading_ = false;
};

/// Destroys an object or component at the end of this frame (or after delay seconds).
void Destroy(Object* target, float delay = 0.0f);
void Destroy(GameObject* target, float delay = 0.0f);
/// The open scene's look-ups.
template <class T> T* FindObjectOfType(bool includeInactive = false);
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false);
} // namespace engine

#include "engine/scene/SceneManager.h"

namespace engine
{
template <class T> T* FindObjectOfType(bool includeInactive)
{
    Scene* s = SceneManager::GetActiveScene();
    return s ? s->FindObjectOfType<T>(includeInactive) : nullptr;
}
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive)
{
    Scene* s = SceneManager::GetActiveScene();
    return s ? s->FindObjectsOfType<T>(includeInactive) : std::vector<T*>{};
}
} // namespace engine
