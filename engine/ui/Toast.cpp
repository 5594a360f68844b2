/*
 * Forwards toast calls to the current runtime's UiModule, looked up anew on each call. Without a
 * runtime or module, Show logs and the queries report nothing waiting.
 */
#include "engine/ui/Toast.h"

#include "engine/runtime/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/UiModule.h"

namespace engine
{
namespace
{
UiModule* Module()
{
    Runtime* rt = Runtime::Current();
    return rt ? rt->GetModule<UiModule>() : nullptr;
}
} // namespace

void Toast::Show(const std::string& text, float duration)
{
    if (UiModule* ui = Module())
        ui->ShowToast(text, duration);
    else
        Log::Info("Toast: " + text);
}

std::string Toast::current()
{
    UiModule* ui = Module();
    const std::string* text = ui ? ui->currentToast() : nullptr;
    // Returns a copy, so the caller holds no pointer into the module.
    return text ? *text : std::string();
}

int Toast::pendingCount()
{
    UiModule* ui = Module();
    return ui ? ui->pendingToasts() : 0;
}
} // namespace engine
