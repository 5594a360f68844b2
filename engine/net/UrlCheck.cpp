/*
 * Validates http and https addresses by scanning their text, and hashes text with OpenSSL's
 * one-shot digest. The two functions share no state.
 */
#include "engine/net/UrlCheck.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>

namespace engine
{
std::optional<std::string> CheckedHttpUrl(std::string_view text)
{
    // The unsigned char parameter matters: std::isspace is undefined for the negative values that
    // plain char can hold.
    auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!text.empty() && blank(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && blank(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    std::string url(text);
    // The lower-cased copy serves the scheme test alone, so the returned address keeps its letter
    // case.
    std::string lower(url);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::size_t schemeEnd = 0;
    if (lower.starts_with("http://"))
        schemeEnd = 7;
    else if (lower.starts_with("https://"))
        schemeEnd = 8;
    else
        return std::nullopt;
    if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; }))
        return std::nullopt;
    std::size_t hostEnd = url.find_first_of("/?#", schemeEnd);
    std::string_view authority =
        std::string_view(url).substr(schemeEnd, hostEnd == std::string::npos ? std::string::npos : hostEnd - schemeEnd);
    std::size_t at = authority.rfind('@');
    // Only the part after the last @ counts as host: u@host:80 leaves host:80 and passes, while u@
    // leaves nothing and :80 is a bare port, so both are refused.
    std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
    if (host.empty() || host.front() == ':')
        return std::nullopt;
    return url;
}

std::string Sha256Hex(std::string_view text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(text.data(), text.size(), digest, &len, EVP_sha256(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(len * 2);
    for (unsigned int i = 0; i < len; ++i)
    {
        // High nibble first: 0x3f becomes "3" then "f".
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 15]);
    }
    return out;
}
} // namespace engine
