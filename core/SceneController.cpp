/*
 * Opens scenes for interface buttons, either straight through the engine's scene manager or behind
 * a loading screen. Both background entry points meet in BeginBackgroundLoad, which raises
 * StartLoadScene, shows the canvas and starts LoadRoutine. The routine holds the new scene back
 * until its timed bar is full, then raises SceneLoaded and lets the scene in.
 */
#include "core/SceneController.h"

#include "engine/math/Mathf.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"

using namespace engine;

void SceneController::Reflect(TypeInfo<SceneController>& type)
{
    type.Field("canvasLoad", &SceneController::canvasLoad)
        .Field("imgFill", &SceneController::imgFill)
        .Field("loading", &SceneController::loading)
        .Field("StartLoadScene", &SceneController::StartLoadScene)
        .Field("SceneLoaded", &SceneController::SceneLoaded)
        .Method("LoadSceneFastAsync", &SceneController::LoadSceneFastAsync)
        .Method("LoadSceneCurrentLevel", &SceneController::LoadSceneCurrentLevel)
        .Method("LoadSceneFast", &SceneController::LoadSceneFast);
}

void SceneController::Awake()
{
    Instance = this;
    Time::SetDefaultFrameRate(60);
}

void SceneController::OnDestroy()
{
    // A newer controller may already have put itself in Instance, so only the one still registered
    // there clears it.
    if (Instance.get() == this)
        Instance = nullptr;
}

void SceneController::LoadSceneFastAsync(std::string scenename) { BeginBackgroundLoad(scenename, -1); }

void SceneController::LoadSceneCurrentLevel()
{
    Scene* open = SceneManager::GetActiveScene();
    if (!open || open->buildIndex() < 0)
    {
        Log::Warning("SceneController: the open scene has no build index to reload");
        return;
    }
    BeginBackgroundLoad({}, open->buildIndex());
}

void SceneController::LoadSceneFast(std::string scenename)
{
    if (SceneManager* scenes = SceneManager::Instance())
        scenes->LoadScene(scenename);
}

void SceneController::BeginBackgroundLoad(const std::string& name, int buildIndex)
{
    StartLoadScene.Invoke();
    if (GameObject* screen = canvasLoad.get())
        screen->SetActive(true);
    StartCoroutine(LoadRoutine(name, buildIndex));
}

// The name is taken by value because the routine outlives the call that started it and the string
// passed there.
Routine SceneController::LoadRoutine(std::string name, int buildIndex)
{
    SceneManager* scenes = SceneManager::Instance();
    if (!scenes)
        co_return;
    // Index -1, as LoadSceneFastAsync passes it, selects the load by name; 0 and above is a reload
    // by index, where the name is empty.
    asyncLoad = buildIndex >= 0 ? scenes->LoadSceneAsync(buildIndex) : scenes->LoadSceneAsync(name);
    if (!asyncLoad || asyncLoad->isDone)
    {
        // Nothing is coming (the name is not in the scene list, already logged): take the screen away
        // rather than leave the player behind a full bar.
        if (GameObject* screen = canvasLoad.get())
            screen->SetActive(false);
        co_return;
    }
    // Has to be cleared before the first wait, or a quick load could swap the scenes while the bar
    // is still running.
    asyncLoad->allowSceneActivation = false;
    // A timed bar, not the load's own progress: the scene comes in only after the whole bar has run.
    for (float progress = 0.0f; progress <= 1.0f; progress += 0.01f)
    {
        if (Image* bar = imgFill.get())
            bar->fillAmount = progress;
        if (Text* label = loading.get())
            label->text = std::to_string(Mathf::RoundToInt(progress * 100.0f)) + "%";
        co_await WaitForSeconds(0.01f);
    }
    if (!asyncLoad->isDone)
    {
        SceneLoaded.Invoke();
        asyncLoad->allowSceneActivation = true;
    }
}
