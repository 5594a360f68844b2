#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine
{
/// Limits every request keeps; the defaults suit a song or a playlist.
struct HttpOptions
{
    int maxRedirects = 5;
    int connectTimeoutSeconds = 10;
    /// A transfer that moves less than one byte per second for this long is given up.
    int stallSeconds = 20;
    std::size_t maxBytes = 64u * 1024u * 1024u;
};

/// One HTTP GET. The client fills it while it runs; the game reads it once `isDone`.
/// Only a 2xx answer succeeds; anything else keeps its status, its body (an error page) and an error text.
class HttpRequest
{
  public:
    explicit HttpRequest(std::string url, HttpOptions options = {}) : url_(std::move(url)), options_(options) {}

    const std::string& url() const { return url_; }
    const HttpOptions& options() const { return options_; }
    bool isDone() const { return done_; }
    bool succeeded() const { return done_ && succeeded_; }
    /// The status of the last answer (after redirects); 0 when none came.
    long responseCode() const { return responseCode_; }
    /// Empty on success.
    const std::string& error() const { return error_; }
    const std::vector<std::uint8_t>& data() const { return body_; }
    std::string text() const { return std::string(body_.begin(), body_.end()); }
    std::size_t downloadedBytes() const { return body_.size(); }
    /// 0..1 of the announced length (0 while none is known); 1 once done.
    float downloadProgress() const
    {
        if (done_)
            return 1.0f;
        return expected_ ? static_cast<float>(body_.size()) / static_cast<float>(expected_) : 0.0f;
    }
    void SetExpectedBytes(std::size_t n) { expected_ = n; }
    /// Stops the transfer; the request ends as failed ("cancelado") at the client's next poll.
    void Abort() { aborted_ = true; }
    bool aborted() const { return aborted_; }

    // Client side.
    /// Appends received bytes; false once the size cap is passed (the transfer then stops).
    bool Append(const char* bytes, std::size_t n);
    void Finish(long responseCode, const std::string& transportError);

  private:
    std::string url_;
    HttpOptions options_;
    std::vector<std::uint8_t> body_;
    long responseCode_ = 0;
    std::size_t expected_ = 0;
    std::string error_;
    bool done_ = false;
    bool succeeded_ = false;
    bool aborted_ = false;
    bool overflow_ = false;
};
} // namespace engine
