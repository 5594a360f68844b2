#pragma once
#include <memory>
#include <string>

#include "engine/net/HttpClient.h"
#include "engine/runtime/RuntimeModule.h"

namespace engine
{
class Runtime;

/// The frame loop's HTTP client: transfers move on at the start of every frame, so a routine that waits
/// for a request resumes in the frame after it ended.
class NetModule : public RuntimeModule
{
  public:
    HttpClient& client() { return client_; }
    void BeginFrame() override { client_.Poll(); }

  private:
    HttpClient client_;
};

/// GETs through the current runtime's client; without one the request ends at once as failed.
class Http
{
  public:
    static std::shared_ptr<HttpRequest> Get(const std::string& url, const HttpOptions& options = {});
};

void InstallNetModule(Runtime& runtime, bool headless);
} // namespace engine
