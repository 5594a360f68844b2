#pragma once
#include <memory>
#include <string>

#include "engine/net/HttpClient.h"
#include "engine/runtime/RuntimeModule.h"

namespace engine
{
class Runtime;

/// The frame loop's HTTP client: transfers move on at the start of every frame, so a routine that waits
/// for a request resumes in the frame after it ended. In a lockstep runtime (a recorded or replayed
/// session) every frame waits for the transfers under way to end, so a request always ends in the frame
/// after the one that started it and both runs of a session see its answer on the same frame.
class NetModule : public RuntimeModule
{
  public:
    explicit NetModule(bool lockstep = false) : lockstep_(lockstep) {}
    HttpClient& client() { return client_; }
    void BeginFrame() override;

  private:
    HttpClient client_;
    bool lockstep_ = false;
};

/// GETs through the current runtime's client; without one the request ends at once as failed.
class Http
{
  public:
    static std::shared_ptr<HttpRequest> Get(const std::string& url, const HttpOptions& options = {});
};

void InstallNetModule(Runtime& runtime, bool headless);
} // namespace engine
