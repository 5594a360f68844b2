#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "menus/GLTFLoader.h"
#include "menus/VehicleModLoader.h"

/// Where the game's own mod models come in: at start it imports a .glb of the content folder into its
/// model loader and, when it has a body builder, hands the model to it.
class ModBay : public engine::Behaviour
{
    ENGINE_COMPONENT(ModBay, engine::Behaviour)
  public:
    std::string modelFile; ///< under the content folder
    engine::Ref<GLTFLoader> loader;
    engine::Ref<VehicleModLoader> builder;
    static void Reflect(engine::TypeInfo<ModBay>& type);

  protected:
    void Start() override;
};
