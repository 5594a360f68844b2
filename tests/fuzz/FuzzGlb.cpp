// A .glb as the model loader reads it from a picked file, the cache or a download: checked, read and, when
// it reads, made into scene objects.
#include <cstdint>

#include "engine/assets/GlbImport.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static engine::testing::Harness* h = []
    {
        engine::Log::SetMinimumKindOnStderr(engine::LogKind::Exception);
        auto* harness = new engine::testing::Harness();
        harness->NewScene("Fuzz");
        return harness;
    }();
    std::string error;
    engine::GlbLimits limits;
    limits.maxFileBytes = 1u << 20;
    limits.maxElements = 1u << 16;
    limits.maxVertices = 1u << 16;
    limits.maxIndices = 1u << 18;
    limits.maxImagePixels = 1u << 16;
    limits.maxImageBytes = 1u << 20;
    auto model = engine::ReadGlb({data, size}, error, {}, limits);
    if (model)
    {
        engine::GameObject* root = engine::InstantiateGlb(*model, "Fuzz");
        for (const auto& clip : model->clips)
            clip->SampleAnimation(*root->transform(), clip->length * 0.5f);
        engine::Destroy(root);
        h->Step();
    }
    return 0;
}
