/*
 * Runs HTTP downloads side by side on the caller's thread, advancing them whenever Poll is called.
 * Get configures a curl handle and joins it to the multi handle; during Poll, curl's callbacks
 * push bytes and the expected length into the HttpRequest and pick up its abort flag. Each ending
 * of a joined transfer goes through Close, which releases the handle and finishes the request.
 * Requests advance only while Poll or WaitAll is being called.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>

#include "engine/net/UrlCheck.h"
#include "engine/runtime/Log.h"

namespace engine
{
namespace
{
void GlobalInit()
{
    // A static local runs the process-wide set-up once, however many clients are created.
    static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)ok;
}

size_t OnBody(char* data, size_t size, size_t count, void* user)
{
    auto* request = static_cast<HttpRequest*>(user);
    size_t n = size * count;
    return request->Append(data, n) ? n : 0; // short count: curl stops with a write error
}

int OnProgress(void* user, curl_off_t total, curl_off_t, curl_off_t, curl_off_t)
{
    auto* request = static_cast<HttpRequest*>(user);
    // The total stays 0 until the server announces a length.
    if (total > 0)
        request->SetExpectedBytes(static_cast<std::size_t>(total));
    // A non-zero return makes curl end the transfer, which is how Abort takes effect during a
    // poll.
    return request->aborted() ? 1 : 0;
}
} // namespace

// Ties a request to its curl handle. curl keeps raw pointers to this object and its error buffer,
// so it lives behind a unique_ptr and does not move when the vector grows.
struct HttpClient::Transfer
{
    std::shared_ptr<HttpRequest> request;
    CURL* easy = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // curl's own low-speed check averages over several seconds; this one ends a silent transfer on time.
    std::size_t lastBytes = 0;
    // Starts at creation, so silence while connecting counts too.
    std::chrono::steady_clock::time_point lastChange = std::chrono::steady_clock::now();
};

HttpClient::HttpClient()
{
    GlobalInit();
    multi_ = curl_multi_init();
}

HttpClient::~HttpClient()
{
    // Easy handles must leave the multi handle before it is cleaned up.
    AbortAll();
    if (multi_)
        curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url, const HttpOptions& options)
{
    auto checked = CheckedHttpUrl(url);
    // The request exists even for a refused address, so callers always get an object whose error
    // they can read.
    auto request = std::make_shared<HttpRequest>(checked ? *checked : url, options);
    if (!checked)
    {
        request->Finish(0, "endereço recusado (só http e https): " + url);
        return request;
    }
    CURL* easy = curl_easy_init();
    if (!easy || !multi_)
    {
        if (easy)
            curl_easy_cleanup(easy);
        request->Finish(0, "sem cliente HTTP");
        return request;
    }
    auto t = std::make_unique<Transfer>();
    t->request = request;
    t->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, request->url().c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    // Negative values are raised to 0 because curl takes -1 as unlimited redirects.
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(std::max(options.maxRedirects, 0)));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(std::max(options.connectTimeoutSeconds, 1)));
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(std::max(options.stallSeconds, 1)));
    // curl applies this to an announced length; Append enforces the same cap on bytes as they
    // arrive.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
    // Keeps curl from using signals for time-outs, which matters in a program with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, ""); // whatever curl can decode
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "lavoura");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    // A raw pointer is enough because the Transfer's shared_ptr keeps the request alive until
    // Close has released the handle, even if the caller drops its copy.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, request.get());
    // Progress callbacks are off by default; without this OnProgress would not run.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorBuffer);
    // Lets Poll get from a finished curl handle back to its Transfer.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK)
    {
        curl_easy_cleanup(easy);
        request->Finish(0, "sem cliente HTTP");
        return request;
    }
    transfers_.push_back(std::move(t));
    return request;
}

// Detaches the handle before freeing it, then finishes the request. The null easy pointer marks
// the entry as ended; it stays in transfers_ because callers may be iterating over that vector.
void HttpClient::Close(Transfer& t, long code, const std::string& error)
{
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), t.easy);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
    t.request->Finish(code, error);
}

// Advances the transfers, closes those curl reports as ended, then closes those that went silent,
// and finally sweeps out the closed entries.
void HttpClient::Poll()
{
    if (!multi_ || transfers_.empty())
        return;
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left))
    {
        if (msg->msg != CURLMSG_DONE)
            continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
        if (!t)
            continue;
        long code = 0;
        curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &code);
        // Read before Close, since removing the handle invalidates msg.
        CURLcode result = msg->data.result;
        std::string error;
        // The buffer holds the more specific text when curl filled it; otherwise the generic text
        // for the code is used.
        if (result != CURLE_OK)
            error = t->errorBuffer[0] ? std::string(t->errorBuffer) : std::string(curl_easy_strerror(result));
        Close(*t, code, error);
    }
    auto now = std::chrono::steady_clock::now();
    for (auto& t : transfers_)
    {
        if (!t->easy)
            continue;
        // Only body bytes count as progress. With stallSeconds at 20, a transfer whose count has
        // not changed for over 20 seconds is closed.
        if (t->request->downloadedBytes() != t->lastBytes)
        {
            t->lastBytes = t->request->downloadedBytes();
            t->lastChange = now;
        }
        else if (now - t->lastChange > std::chrono::seconds(std::max(t->request->options().stallSeconds, 1)))
        {
            long code = 0;
            curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &code);
            Close(*t, code, "nenhum dado há " + std::to_string(std::max(t->request->options().stallSeconds, 1)) + " s");
        }
    }
    // Erasing waits until here so the loop above keeps valid iterators.
    std::erase_if(transfers_, [](const std::unique_ptr<Transfer>& t) { return t->easy == nullptr; });
}

void HttpClient::WaitAll()
{
    while (multi_ && !transfers_.empty())
    {
        // Sleeps until a socket is ready or 20 ms pass, so the loop neither spins nor misses the
        // stall check in Poll.
        curl_multi_wait(static_cast<CURLM*>(multi_), nullptr, 0, 20, nullptr);
        Poll();
    }
}

void HttpClient::AbortAll()
{
    for (auto& t : transfers_)
    {
        // The flag must be set before Close, because Finish looks at it first when choosing the
        // error text.
        t->request->Abort();
        Close(*t, 0, "cancelado");
    }
    transfers_.clear();
}
} // namespace engine
