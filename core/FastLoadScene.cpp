/*
 * Makes a scene switch callable by name through reflection and passes it to the SceneManager,
 * doing nothing without one.
 */
#include "core/FastLoadScene.h"

#include "engine/scene/SceneManager.h"

using namespace engine;

void FastLoadScene::Reflect(TypeInfo<FastLoadScene>& type) { type.Method("LoadScene", &FastLoadScene::LoadScene); }

void FastLoadScene::LoadScene(std::string sceneName)
{
    if (SceneManager* scenes = SceneManager::Instance())
        scenes->LoadScene(sceneName);
}
