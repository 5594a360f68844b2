/*
 * Resolves a model path under the content folder at start and chains the loader's import to the
 * body builder through a callback.
 */
#include "menus/ModBay.h"

#include <filesystem>

#include "engine/content/Resources.h"
#include "engine/runtime/Log.h"

using namespace engine;

void ModBay::Reflect(TypeInfo<ModBay>& type)
{
    type.Field("modelFile", &ModBay::modelFile).Field("loader", &ModBay::loader).Field("builder", &ModBay::builder);
}

void ModBay::Start()
{
    GLTFLoader* l = loader.get();
    if (!l || modelFile.empty())
    {
        Log::Warning("ModBay sem carregador ou sem modelo: nada a importar.");
        return;
    }
    // The callback keeps its own copy of the reference instead of this, and a bay without a
    // builder still imports.
    Ref<VehicleModLoader> b = builder;
    l->DownloadModelFromFile((std::filesystem::path(Resources::ContentDir()) / modelFile).string(),
                             [b](GameObject* model)
                             {
                                 if (VehicleModLoader* v = b.get())
                                     v->CallbackModeloLoaded(model);
                             });
}
