#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/net/HttpRequest.h"

namespace engine
{
/// HTTP GETs on one libcurl multi handle. Nothing blocks: Poll moves every transfer on by what the
/// sockets have ready and finishes the ones that ended. Only http and https, for the first address and for
/// every redirect; TLS peers and host names are verified.
class HttpClient
{
  public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Starts a GET; a refused address or a set-up failure finishes the request at once, as failed.
    std::shared_ptr<HttpRequest> Get(const std::string& url, const HttpOptions& options = {});
    void Poll();
    /// Polls until every transfer has ended (each still bound by its own time-outs).
    void WaitAll();
    /// Transfers still running.
    int active() const { return static_cast<int>(transfers_.size()); }
    /// Ends every transfer as cancelled.
    void AbortAll();

  private:
    struct Transfer;
    void Close(Transfer& t, long code, const std::string& error);

    void* multi_ = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers_;
};
} // namespace engine
