/*
 * Holds the game objects of one scene and drives their components from creation to removal. A new
 * component gets Awake and, if active, OnEnable, either at once or when the outermost batch
 * closes; it then waits for RunStarts before the frame passes reach it. Destroy only marks and
 * queues, and FlushDestroys later runs the closing hooks and frees the memory. The queues hold
 * ids, so an entry whose object has gone resolves to null. Removal leaves a null in objects_ until
 * the list is compacted, so code walking it has to test for null.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cctype>

#include "engine/reflect/TypeInfo.h"
#include "engine/runtime/InvokeScheduler.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/RoutineScheduler.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Transform.h"

namespace engine
{
namespace
{
// No exception crosses a life-cycle hook: it is logged and the frame goes on.
template <class Fn> void Guarded(Component& c, const char* hook, Fn&& fn)
{
    try
    {
        fn();
    }
    catch (const std::exception& e)
    {
        Log::Write(LogKind::Exception, c.GetType().name + "." + hook + " on '" + c.name() + "': " + e.what());
    }
}

// A marked object still resolves until the flush, so a null test alone is not enough.
bool Usable(const Component* c) { return c && !c->destroyPending(); }
} // namespace

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() { Unload(); }

GameObject* Scene::CreateGameObject(const std::string& name, Transform* parent)
{
    auto* g = new GameObject(name, this);
    g->sequence_ = NextSequence();
    // The object is listed before its transform is added. The transform is its first component,
    // which is why Remove, popping from the back, frees it last.
    objects_.push_back(g);
    g->AddComponentOwned(std::make_unique<Transform>());
    if (parent)
    {
        // The parent link and the parent's child list are set directly instead of through
        // SetParent, so no OnTransformParentChanged hook runs for a new object.
        g->transform_->parent_ = parent;
        GameObject::HierarchyChanged();
        parent->children_.push_back(g->transform_);
        g->transform_->MarkDirty();
    }
    return g;
}

// Outside a batch the component is woken on the spot. Awake may mark its own component for
// destruction, so Usable is asked again before OnEnable.
void Scene::OnComponentAdded(Component* c)
{
    if (batchDepth_ > 0)
    {
        batchComponents_.push_back(c->id());
        return;
    }
    if (!c->awoken_)
    {
        c->awoken_ = true;
        Guarded(*c, "Awake", [&] { Hooks::Awake(*c); });
    }
    if (Usable(c))
        ActivateComponent(c);
}

void Scene::OpenBatch() { ++batchDepth_; }

void Scene::CloseBatch()
{
    // Batches nest: with two open, the first close takes the depth from 2 to 1 and returns, and
    // the second reaches 0 and wakes everything. A close without an open is ignored.
    if (batchDepth_ == 0 || --batchDepth_ > 0)
        return;
    // The depth is already 0 here, so a component added by one of these Awakes is woken at once by
    // OnComponentAdded. Swapping the list out keeps a batch opened inside a hook from growing the
    // vector being walked.
    std::vector<ObjectId> batch;
    batch.swap(batchComponents_);
    // Every object of the batch exists before any Awake; every Awake has run before any OnEnable.
    for (ObjectId id : batch)
        if (auto* c = static_cast<Component*>(Object::Resolve(id)); Usable(c) && !c->awoken_)
        {
            c->awoken_ = true;
            Guarded(*c, "Awake", [&] { Hooks::Awake(*c); });
        }
    for (ObjectId id : batch)
        if (auto* c = static_cast<Component*>(Object::Resolve(id)); Usable(c))
            ActivateComponent(c);
}

// Callers may ask at any time; nothing happens unless the component is awake, enabled, on an
// active object and not yet told so. During a batch CloseBatch makes the call later, and during an
// unload nothing is enabled any more.
void Scene::ActivateComponent(Component* c)
{
    if (batchDepth_ > 0 || !c->awoken_ || unloading_)
        return;
    if (c->enabledCalled_ || !c->enabled_ || !c->gameObject_->activeInHierarchy() || c->destroyPending())
        return;
    // Set before the hook runs, so a nested call from inside OnEnable cannot run it twice. The
    // same flag lets OnDisable run only after a matching OnEnable.
    c->enabledCalled_ = true;
    Guarded(*c, "OnEnable", [&] { Hooks::OnEnable(*c); });
    QueueStart(c);
}

void Scene::DeactivateComponent(Component* c)
{
    bool objectInactive = !c->gameObject_->activeInHierarchy();
    if (c->enabledCalled_)
    {
        c->enabledCalled_ = false;
        Guarded(*c, "OnDisable", [&] { Hooks::OnDisable(*c); });
    }
    // Routines stop with their object, not when only the component is disabled.
    if (objectInactive)
        if (Runtime* rt = Runtime::Current())
            rt->routines().StopOwnedBy(c);
}

// The two flags keep a component to one waiting entry and one Start in its lifetime, however often
// it is disabled and enabled.
void Scene::QueueStart(Component* c)
{
    if (c->started_ || c->startQueued_)
        return;
    c->startQueued_ = true;
    pendingStart_.push_back(c->id());
}

void Scene::RunStarts()
{
    // Looped by index against the current size because a Start may add components, which append to
    // this list and get their own Start in the same pass.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i)
    {
        auto* c = static_cast<Component*>(Object::Resolve(pendingStart_[i]));
        if (!Usable(c))
            continue;
        // Cleared before the active test, so a component skipped here can be queued again by
        // QueueStart.
        c->startQueued_ = false;
        if (c->started_ || !c->isActiveAndEnabled())
            continue; // queued again when it is next enabled
        c->started_ = true;
        Guarded(*c, "Start", [&] { Hooks::Start(*c); });
    }
    pendingStart_.clear();
}

void Scene::ForEachActiveComponent(const std::function<void(Component&)>& fn)
{
    // The counts are taken up front, so objects and components added by fn wait for the next pass.
    // The second bound covers a list that shrinks meanwhile, and indexing stays valid when a
    // vector reallocates.
    const std::size_t count = objects_.size();
    for (std::size_t i = 0; i < count && i < objects_.size(); ++i)
    {
        GameObject* g = objects_[i];
        if (!g || g->destroyPending() || !g->activeInHierarchy())
            continue;
        const std::size_t n = g->components_.size();
        for (std::size_t k = 0; k < n && k < g->components_.size(); ++k)
        {
            Component* c = g->components_[k].get();
            // A transform has none of the hooks, and every object has one.
            if (c != g->transform_ && c->enabled_ && c->started_ && !c->destroyPending())
                fn(*c);
        }
    }
}

// This pass and the three below differ only in the hook. Each call is guarded on its own, so one
// component that throws a standard exception does not stop the rest.
void Scene::RunFixedUpdate()
{
    ForEachActiveComponent([](Component& c) { Guarded(c, "FixedUpdate", [&] { Hooks::FixedUpdate(c); }); });
}

void Scene::RunUpdate()
{
    ForEachActiveComponent([](Component& c) { Guarded(c, "Update", [&] { Hooks::Update(c); }); });
}

void Scene::RunLateUpdate()
{
    ForEachActiveComponent([](Component& c) { Guarded(c, "LateUpdate", [&] { Hooks::LateUpdate(c); }); });
}

void Scene::RunOnGUI()
{
    ForEachActiveComponent([](Component& c) { Guarded(c, "OnGUI", [&] { Hooks::OnGUI(c); }); });
}

void Scene::Destroy(Object* target, float delay)
{
    if (!target || target->destroyPending_)
        return;
    if (delay > 0.0f)
    {
        // Stored as a due time: a delay of 2 asked for at time 10 is due at 12 and handled by the
        // first flush at or after that. The target stays unmarked and fully active until then.
        delayedDestroy_.push_back({target->id(), Time::time + delay});
        return;
    }
    if (dynamic_cast<Transform*>(target))
    {
        Log::Error("A transform cannot be destroyed; destroy its game object");
        return;
    }
    if (auto* g = dynamic_cast<GameObject*>(target))
    {
        // The whole subtree and its components are marked now, so passes and look-ups skip them
        // for the rest of the frame. Only the root's id is queued, because DestroyNow collects the
        // subtree again.
        std::vector<GameObject*> all;
        g->CollectSelfAndChildren(all, true);
        for (GameObject* o : all)
        {
            o->destroyPending_ = true;
            for (auto& c : o->components_)
                c->destroyPending_ = true;
        }
    }
    else
        target->destroyPending_ = true;
    pendingDestroy_.push_back(target->id());
}

void Scene::FlushDestroys()
{
    for (std::size_t i = 0; i < delayedDestroy_.size();)
    {
        if (delayedDestroy_[i].time <= Time::time)
        {
            Object* o = Object::Resolve(delayedDestroy_[i].id);
            // The next entry moves into position i, so i is not advanced. The object may have died
            // earlier; Destroy ignores null.
            delayedDestroy_.erase(delayedDestroy_.begin() + static_cast<std::ptrdiff_t>(i));
            Destroy(o, 0.0f);
        }
        else
            ++i;
    }
    // OnDestroy may destroy more; those go in the same flush.
    while (!pendingDestroy_.empty())
    {
        // Swapped out because the hooks below can push to pendingDestroy_ while this batch is
        // walked.
        std::vector<ObjectId> batch;
        batch.swap(pendingDestroy_);
        for (ObjectId id : batch)
        {
            Object* o = Object::Resolve(id);
            if (!o)
                continue;
            if (auto* g = dynamic_cast<GameObject*>(o))
                DestroyNow(g);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyComponentNow(c);
        }
    }
    // Compacted only after the last removal, so positions in objects_ hold still while hooks run.
    std::erase(objects_, nullptr);
}

void Scene::DestroyComponentNow(Component* c)
{
    GameObject* g = c->gameObject_;
    if (c->enabledCalled_)
    {
        c->enabledCalled_ = false;
        Guarded(*c, "OnDisable", [&] { Hooks::OnDisable(*c); });
    }
    // A component that was never woken gets no OnDestroy either.
    if (c->awoken_)
        Guarded(*c, "OnDestroy", [&] { Hooks::OnDestroy(*c); });
    if (Runtime* rt = Runtime::Current())
    {
        rt->routines().StopOwnedBy(c);
        rt->invokes().Cancel(c, nullptr);
    }
    // The list owns the component, so erasing the entry deletes it and c must not be used
    // afterwards. The search comes after the hooks, which may have changed the list.
    auto& list = g->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    if (it != list.end())
        list.erase(it);
}

void Scene::DestroyNow(GameObject* root)
{
    std::vector<GameObject*> all;
    root->CollectSelfAndChildren(all, true);
    // Separate loops give every component in the subtree its OnDisable before any gets OnDestroy,
    // while all of the objects still exist.
    for (GameObject* g : all)
        for (auto& c : g->components_)
            if (c->enabledCalled_)
            {
                c->enabledCalled_ = false;
                Guarded(*c, "OnDisable", [&] { Hooks::OnDisable(*c); });
            }
    for (GameObject* g : all)
        for (auto& c : g->components_)
            if (c->awoken_)
                Guarded(*c, "OnDestroy", [&] { Hooks::OnDestroy(*c); });
    if (Runtime* rt = Runtime::Current())
        for (GameObject* g : all)
            for (auto& c : g->components_)
            {
                rt->routines().StopOwnedBy(c.get());
                rt->invokes().Cancel(c.get(), nullptr);
            }
    // Takes the root out of a surviving parent's child list, which would otherwise keep a dangling
    // pointer.
    root->transform_->Detach();
    // Children first, so no transform outlives its parent pointer.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        Remove(*it);
}

void Scene::Remove(GameObject* g)
{
    auto it = std::find(objects_.begin(), objects_.end(), g);
    if (it != objects_.end())
        *it = nullptr;
    // Components go in reverse order of addition, the transform last.
    while (!g->components_.empty())
        g->components_.pop_back();
    delete g;
}

// Runs once; the destructor calls it again and returns early when the scene is already unloaded.
void Scene::Unload()
{
    if (!loaded_)
        return;
    // Keeps ActivateComponent from enabling anything that the closing hooks touch.
    unloading_ = true;
    std::vector<GameObject*> roots = rootObjects();
    for (GameObject* g : roots)
        if (g)
            DestroyNow(g);
    std::erase(objects_, nullptr);
    // Anything left (should be nothing) goes too.
    for (GameObject* g : objects_)
        delete g;
    objects_.clear();
    pendingDestroy_.clear();
    delayedDestroy_.clear();
    pendingStart_.clear();
    loaded_ = false;
}

// A strict order: equal arguments give false, so it can serve as a sort comparison. On one object
// the first match decides: with components T, A, B, asking (A, B) meets A first and gives true,
// while (B, A) gives false.
bool Scene::ListedBefore(const Component* a, const Component* b)
{
    const GameObject* ga = a->gameObject();
    const GameObject* gb = b->gameObject();
    if (ga != gb)
        return ga->sequence() < gb->sequence();
    for (const auto& c : ga->components())
        if (c.get() == a || c.get() == b)
            return c.get() == a && a != b;
    return false;
}

std::vector<GameObject*> Scene::rootObjects() const
{
    std::vector<GameObject*> out;
    for (GameObject* g : objects_)
        if (g && !g->transform_->parent_)
            out.push_back(g);
    return out;
}

GameObject* Scene::FindByPath(const std::string& path, bool includeInactive) const
{
    std::string p = path;
    if (!p.empty() && p[0] == '/')
        p.erase(0, 1);
    // For "/Canvas/Panel/Title" the leading slash is dropped, rootName is "Canvas" and
    // "Panel/Title" goes to Transform::Find. If that fails, the search goes on with the next root
    // of the same name.
    std::size_t slash = p.find('/');
    std::string rootName = p.substr(0, slash);
    for (GameObject* g : objects_)
    {
        if (!g || g->destroyPending() || g->transform_->parent_ || g->name_ != rootName)
            continue;
        if (!includeInactive && !g->activeSelf())
            continue;
        if (slash == std::string::npos)
            return g;
        if (Transform* t = g->transform_->Find(p.substr(slash + 1)))
            if (!t->gameObject()->destroyPending() && (includeInactive || t->gameObject()->activeInHierarchy()))
                return t->gameObject();
    }
    return nullptr;
}

GameObject* Scene::FindIgnoreCase(const std::string& name, bool includeInactive) const
{
    auto lower = [](std::string s)
    {
        // Works byte by byte. The cast to unsigned char is needed because tolower is undefined for
        // negative values other than EOF.
        for (char& ch : s)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return s;
    };
    std::string wanted = lower(name);
    for (GameObject* g : objects_)
        if (g && !g->destroyPending() && (includeInactive || g->activeInHierarchy()) && lower(g->name_) == wanted)
            return g;
    return nullptr;
}

// Finds the scene through the target itself, so it need not be the active one. A target that
// belongs to no scene is ignored.
void Destroy(Object* target, float delay)
{
    if (!target)
        return;
    Scene* s = nullptr;
    if (auto* g = dynamic_cast<GameObject*>(target))
        s = g->scene();
    else if (auto* c = dynamic_cast<Component*>(target))
        s = c->gameObject() ? c->gameObject()->scene() : nullptr;
    if (s)
        s->Destroy(target, delay);
}

void Destroy(GameObject* target, float delay) { Destroy(static_cast<Object*>(target), delay); }
} // namespace engine
