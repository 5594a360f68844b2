// An input-action file as the input hub reads it: the bounded parse, then every map, action and binding.
#include <cstdint>
#include <string_view>

#include "engine/input/InputActions.h"
#include "engine/reflect/JsonText.h"
#include "engine/runtime/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = []
    {
        engine::Log::SetMinimumKindOnStderr(engine::LogKind::Exception);
        return true;
    }();
    (void)quiet;
    nlohmann::json doc;
    std::string error;
    if (!engine::JsonText::Parse(std::string_view(reinterpret_cast<const char*>(data), size), doc, error, true))
        return 0;
    if (auto set = engine::InputActionAsset::FromJson(doc, "fuzz.json"))
    {
        (void)set->FindAction("PlayerControls/Walk");
        (void)set->FindActionMap("VehicleControls");
    }
    return 0;
}
