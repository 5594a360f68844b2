/*
 * Moves the client's transfers on once per frame and sends static GETs to the current runtime's
 * module, created at install with the runtime's lockstep option.
 */
#include "engine/net/NetModule.h"

#include "engine/runtime/Runtime.h"

namespace engine
{
std::shared_ptr<HttpRequest> Http::Get(const std::string& url, const HttpOptions& options)
{
    Runtime* rt = Runtime::Current();
    NetModule* net = rt ? rt->GetModule<NetModule>() : nullptr;
    if (!net)
    {
        // Callers still get a non-null request, already finished, so they need no null check.
        auto request = std::make_shared<HttpRequest>(url, options);
        request->Finish(0, "sem rede");
        return request;
    }
    return net->client().Get(url, options);
}

void NetModule::BeginFrame()
{
    if (lockstep_)
        client_.WaitAll();
    else
        client_.Poll();
}

void InstallNetModule(Runtime& runtime, bool /*headless*/)
{
    runtime.AddModule(std::make_unique<NetModule>(runtime.options().lockstep));
}
} // namespace engine
