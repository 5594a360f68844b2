#pragma once
#include <string>

#include "engine/scene/Component.h"

/// Opens a scene by name at once, from an interface button.
class FastLoadScene : public engine::Behaviour
{
    ENGINE_COMPONENT(FastLoadScene, engine::Behaviour)
  public:
    static void Reflect(engine::TypeInfo<FastLoadScene>& type);
    void LoadScene(std::string sceneName);
};
