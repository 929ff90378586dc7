/*
 * Returns each service address as a copy of its setting, read afresh on every call, so callers
 * never hold a stale address. An empty setting ends in a user error whose text is formatted with
 * the path of parameters.xml.
 */
#include "foundation/settings/server_addresses.h"

#include "foundation/error_codes.h"
#include "foundation/exceptions.h"
#include "foundation/program_paths.h"
#include "foundation/settings/settings_catalogue.h"

#include <fmt/format.h>

std::string gf_rtBaseUrl()
{
    std::string url = g_parRtBaseUrl.valueCopy();
    if (url.empty()) {
        throw zvk::UserErrorException(errc::noRtBaseUrl,
                                      fmt::format(fmt::runtime(errc::noRtBaseUrlText), g_parametersXmlPath()));
    }
    return url;
}

std::string gf_downloadBaseUrl()
{
    std::string url = g_parDownloadBaseUrl.valueCopy();
    if (url.empty()) {
        throw zvk::UserErrorException(errc::noDownloadBaseUrl,
                                      fmt::format(fmt::runtime(errc::noDownloadBaseUrlText), g_parametersXmlPath()));
    }
    return url;
}
