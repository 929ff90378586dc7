/*
 * Decides which addresses may be transferred and sets the matching protocol limits on a libcurl
 * handle. Scheme and host come from libcurl's own URL parser rather than from text searches. An
 * address it cannot read yields no part, so it is neither allowed nor taken for this machine.
 */
#include "foundation/files/transfer_protocols.h"

#include <cctype>
#include <memory>
#include <optional>
#include <string>

namespace {

struct CurlUrlCleanup {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

// One part of the address as libcurl reads it (scheme in lower case); empty
// when the address cannot be read or has no such part.
std::optional<std::string> lf_urlPart(std::string_view url, CURLUPart part)
{
    std::unique_ptr<CURLU, CurlUrlCleanup> u(curl_url());
    const std::string text(url);
    // With no flags set, libcurl does not guess a missing scheme; such an address fails here.
    if (!u || curl_url_set(u.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) {
        return std::nullopt;
    }
    char* value = nullptr;
    if (curl_url_get(u.get(), part, &value, 0) != CURLUE_OK || value == nullptr) {
        return std::nullopt;
    }
    // libcurl allocated the text, so it is copied and then released with curl_free.
    std::string result = value;
    curl_free(value);
    return result;
}

}  // namespace

bool gf_isThisMachineAddress(std::string_view url)
{
    std::optional<std::string> host = lf_urlPart(url, CURLUPART_HOST);
    if (host) {
        for (char& c : *host) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    // The whole host must match: "LOCALHOST" does once lowered, a longer name that merely begins
    // with "localhost" does not.
    return host && (*host == "127.0.0.1" || *host == "localhost" || *host == "[::1]");
}

bool gf_transferAllowed(std::string_view url)
{
    const std::optional<std::string> scheme = lf_urlPart(url, CURLUPART_SCHEME);
    if (!scheme) {
        return false;
    }
    return *scheme == "https" || (*scheme == "http" && gf_isThisMachineAddress(url));
}

void gf_restrictTransferProtocols(CURL* handle, std::string_view url)
{
    // An unreadable address falls to the stricter choice, https alone.
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, gf_isThisMachineAddress(url) ? "http,https" : "https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "https");
}
