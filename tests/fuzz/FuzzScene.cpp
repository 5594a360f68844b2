// Scene-file text as the loader takes it: the bounded parse (comments allowed), every object built with its
// components and fields, then each built tree written back out.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/content/SceneLoader.h"
#include "engine/reflect/JsonText.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TestComponents.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static engine::Runtime* runtime = []
    {
        engine::Log::SetMinimumKindOnStderr(engine::LogKind::Exception);
        testsupport::RegisterTestTypes();
        return new engine::Runtime(); // lives for the process
    }();
    engine::Json doc;
    std::string error;
    if (!engine::JsonText::Parse(std::string_view(reinterpret_cast<const char*>(data), size), doc, error, true))
        return 0;
    engine::Scene& scene = *runtime->scenes().CreateEmptyScene("Fuzz");
    std::vector<const engine::Json*> objects;
    if (doc.is_object() && doc.contains("objects") && doc["objects"].is_array())
        for (const engine::Json& o : doc["objects"])
            objects.push_back(&o);
    else
        objects.push_back(&doc);
    for (const engine::Json* o : objects)
        if (engine::GameObject* g = engine::BuildObject(scene, *o, nullptr, "fuzz.json", nullptr))
            (void)engine::SerializeObject(*g, nullptr).dump();
    runtime->Step(1.0f / 60.0f);
    return 0;
}
