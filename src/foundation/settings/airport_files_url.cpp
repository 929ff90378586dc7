/*
 * Chooses the simulator's folder at each call and appends it without inserting a slash.
 */
#include "foundation/settings/airport_files_url.h"

#include "foundation/settings/server_addresses.h"
#include "foundation/settings/settings_catalogue.h"

std::string gf_airportFilesUrl(bool forceMsfs2020)
{
    return gf_downloadBaseUrl() + (g_parMsfs2020.value || forceMsfs2020 ? "MSFS/" : "MSFS2024/");
}
