/*
 * Collects the body of a download under a size cap and settles its final outcome. Append takes
 * chunks while the transfer runs and refuses them after an abort or overflow; Finish then turns
 * those flags, the transport error and the status into one result.
 */
#include "engine/net/HttpRequest.h"

namespace engine
{
bool HttpRequest::Append(const char* bytes, std::size_t n)
{
    if (aborted_)
        return false;
    // Checked before storing, so the body never exceeds the cap; exactly maxBytes is still
    // accepted.
    if (body_.size() + n > options_.maxBytes)
    {
        overflow_ = true;
        return false;
    }
    body_.insert(body_.end(), bytes, bytes + n);
    return true;
}

void HttpRequest::Finish(long responseCode, const std::string& transportError)
{
    responseCode_ = responseCode;
    done_ = true;
    succeeded_ = false;
    // Order matters: an abort or overflow also makes curl report an error of its own, and the real
    // cause should win over that text.
    if (aborted_)
        error_ = "cancelado";
    else if (overflow_)
        error_ = "resposta maior que " + std::to_string(options_.maxBytes) + " bytes";
    else if (!transportError.empty())
        error_ = transportError;
    else if (responseCode < 200 || responseCode > 299)
        error_ = "HTTP " + std::to_string(responseCode);
    else
        succeeded_ = true;
    if (!succeeded_ && overflow_)
        body_.clear(); // a cut-off body is never handed on as if it were whole
}
} // namespace engine
