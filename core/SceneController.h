#pragma once
#include <memory>
#include <string>

#include "engine/runtime/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

/// Opens a scene from an interface button: at once, or in the background behind a loading screen whose bar
/// runs on a timer (101 steps of 1%) before the new scene is let in.
class SceneController : public engine::Behaviour
{
    ENGINE_COMPONENT(SceneController, engine::Behaviour)
  public:
    static inline engine::Ref<SceneController> Instance;

    engine::Ref<engine::GameObject> canvasLoad;
    engine::Ref<engine::Image> imgFill;
    engine::Ref<engine::Text> loading;
    engine::PersistentEvent StartLoadScene;
    engine::PersistentEvent SceneLoaded;
    std::shared_ptr<engine::AsyncOperation> asyncLoad;

    static void Reflect(engine::TypeInfo<SceneController>& type);

    void LoadSceneFastAsync(std::string scenename);
    /// Loads the open scene again, by its build index.
    void LoadSceneCurrentLevel();
    void LoadSceneFast(std::string scenename);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void BeginBackgroundLoad(const std::string& name, int buildIndex);
    engine::Routine LoadRoutine(std::string name, int buildIndex);
};
