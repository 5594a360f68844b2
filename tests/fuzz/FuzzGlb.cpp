// A .glb as the model loader reads it from a picked file, the cache or a download: checked, read and, when
// it reads, made into scene objects and its clips sampled.
#include <cstdint>

#include "engine/assets/GlbImport.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static engine::Runtime* runtime = []
    {
        engine::Log::SetMinimumKindOnStderr(engine::LogKind::Exception);
        return new engine::Runtime(); // lives for the process
    }();
    engine::GlbLimits limits;
    limits.maxFileBytes = 1u << 20;
    limits.maxElements = 1u << 16;
    limits.maxVertices = 1u << 16;
    limits.maxIndices = 1u << 18;
    limits.maxImagePixels = 1u << 16;
    limits.maxImageBytes = 1u << 20;
    std::string error;
    auto model = engine::ReadGlb({data, size}, error, {}, limits);
    if (model)
    {
        runtime->scenes().CreateEmptyScene("Fuzz");
        engine::GameObject* root = engine::InstantiateGlb(*model, "Fuzz");
        for (const auto& clip : model->clips)
            clip->SampleAnimation(*root->transform(), clip->length * 0.5f);
        runtime->Step(1.0f / 60.0f);
    }
    return 0;
}
