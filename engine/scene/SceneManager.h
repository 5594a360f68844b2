#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
class Scene;

/// A background scene load: progress runs to 0.9 and waits there until activation is allowed.
class AsyncOperation
{
  public:
    float progress = 0.0f;
    bool isDone = false;
    bool allowSceneActivation = true;
};

/// One entry of the scene list in content/scenes/index.json.
struct SceneEntry
{
    std::string name;
    std::string file; ///< relative to content/
};

/// Opens scenes by name or build index; only one scene is open at a time.
class SceneManager
{
  public:
    SceneManager();
    ~SceneManager();

    static Scene* GetActiveScene();
    static SceneManager* Instance();

    /// Reads the scene list (content/scenes/index.json) once.
    void SetSceneList(std::vector<SceneEntry> entries) { entries_ = std::move(entries); }
    const std::vector<SceneEntry>& sceneList() const { return entries_; }
    int IndexOf(const std::string& name) const;

    /// Replaces the open scene at the end of this frame.
    void LoadScene(const std::string& name);
    void LoadScene(int buildIndex);
    /// Loads over frames; the switch happens at the end of the frame in which isDone becomes true.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

    /// Builds and opens a scene now (tests, start-up). Returns null when the name is unknown.
    Scene* LoadSceneNow(const std::string& name);
    /// Opens an empty scene of that name now (tests).
    Scene* CreateEmptyScene(const std::string& name);
    void UnloadActive();

    /// Called after a scene has been built and woken (Awake and OnEnable done).
    std::vector<std::function<void(Scene&)>> sceneLoaded;

    /// Runtime hook: performs a pending change or advances a background load.
    void ProcessPending();
    bool changePending() const { return !pendingName_.empty(); }

  private:
    Scene* Open(const std::string& name);
    std::vector<SceneEntry> entries_;
    std::unique_ptr<Scene> active_;
    std::string pendingName_;
    std::shared_ptr<AsyncOperation> pendingAsync_;
    int asyncFrames_ = 0;
};
} // namespace engine
