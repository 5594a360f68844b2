/*
 * Keeps at most one scene open and replaces it either at once or at a chosen point of the frame.
 * The load requests only record a name, and ProcessPending carries out the latest one. Every load
 * from the list ends in Open, which unloads the old scene before it builds the next. The scene
 * list must be set first, since names and indices are checked against it.
 */
#include "engine/scene/SceneManager.h"

#include "engine/content/SceneLoader.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"

namespace engine
{
namespace
{
SceneManager* gInstance = nullptr;
}

SceneManager::SceneManager() { gInstance = this; }

SceneManager::~SceneManager()
{
    // Unloaded while gInstance is still set, so closing hooks can reach the manager.
    UnloadActive();
    // A manager constructed later may have taken over the pointer, which must then stay.
    if (gInstance == this)
        gInstance = nullptr;
}

SceneManager* SceneManager::Instance() { return gInstance; }

Scene* SceneManager::GetActiveScene() { return gInstance ? gInstance->active_.get() : nullptr; }

int SceneManager::IndexOf(const std::string& name) const
{
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].name == name)
            return static_cast<int>(i);
    return -1;
}

void SceneManager::LoadScene(const std::string& name)
{
    if (IndexOf(name) < 0)
    {
        Log::Error("Scene '" + name + "' is not in the scene list");
        return;
    }
    pendingName_ = name;
    // Turns the request into a plain one, so ProcessPending skips the progress steps even if a
    // background load was waiting.
    pendingAsync_.reset();
}

void SceneManager::LoadScene(int buildIndex)
{
    if (buildIndex < 0 || buildIndex >= static_cast<int>(entries_.size()))
    {
        Log::Error("No scene with build index " + std::to_string(buildIndex));
        return;
    }
    LoadScene(entries_[static_cast<std::size_t>(buildIndex)].name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name)
{
    auto op = std::make_shared<AsyncOperation>();
    if (IndexOf(name) < 0)
    {
        Log::Error("Scene '" + name + "' is not in the scene list");
        op->isDone = true;
        return op;
    }
    pendingName_ = name;
    pendingAsync_ = op;
    asyncFrames_ = 0;
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex)
{
    if (buildIndex < 0 || buildIndex >= static_cast<int>(entries_.size()))
    {
        Log::Error("No scene with build index " + std::to_string(buildIndex));
        auto op = std::make_shared<AsyncOperation>();
        op->isDone = true;
        return op;
    }
    return LoadSceneAsync(entries_[static_cast<std::size_t>(buildIndex)].name);
}

// A background load reports 0.3, 0.6 and 0.9 on successive calls and opens the scene on the third,
// or on a later call if activation is still disallowed.
void SceneManager::ProcessPending()
{
    if (pendingName_.empty())
        return;
    if (pendingAsync_)
    {
        // The file is read in one go; progress climbs over a few frames so a loading bar can show it,
        // then holds at 0.9 until activation is allowed.
        AsyncOperation& op = *pendingAsync_;
        ++asyncFrames_;
        op.progress = std::min(0.9f, 0.3f * static_cast<float>(asyncFrames_));
        if (op.progress < 0.9f || !op.allowSceneActivation)
            return;
    }
    // The request is taken out before Open, so a load asked for by a hook or listener during Open
    // survives for the next call.
    std::string name = pendingName_;
    auto op = pendingAsync_;
    pendingName_.clear();
    pendingAsync_.reset();
    Open(name);
    if (op)
    {
        op->progress = 1.0f;
        op->isDone = true;
    }
}

// Leaves a pending request in place; ProcessPending will still perform it.
Scene* SceneManager::LoadSceneNow(const std::string& name)
{
    if (IndexOf(name) < 0)
    {
        Log::Error("Scene '" + name + "' is not in the scene list");
        return nullptr;
    }
    return Open(name);
}

Scene* SceneManager::CreateEmptyScene(const std::string& name)
{
    UnloadActive();
    active_ = std::make_unique<Scene>(name, IndexOf(name));
    return active_.get();
}

void SceneManager::UnloadActive()
{
    if (!active_)
        return;
    // Modules are told first, while the scene's objects still exist. Unload then runs before reset
    // so that hooks can still find the scene through GetActiveScene.
    if (Runtime* rt = Runtime::Current())
        rt->ForEachModule([](RuntimeModule& m) { m.SceneUnloading(); });
    active_->Unload();
    active_.reset();
}

Scene* SceneManager::Open(const std::string& name)
{
    // The name must be in the list, as the callers check. entry refers into entries_, so the list
    // must not be replaced during the load.
    int index = IndexOf(name);
    const SceneEntry& entry = entries_[static_cast<std::size_t>(index)];
    UnloadActive();
    // Made active before the file is read, so components woken by the load already see the new
    // scene.
    active_ = std::make_unique<Scene>(entry.name, index);
    Log::Info("Loading scene '" + entry.name + "' from " + entry.file);
    LoadSceneFile(*active_, entry.file);
    for (auto& fn : sceneLoaded)
        fn(*active_);
    return active_.get();
}
} // namespace engine
