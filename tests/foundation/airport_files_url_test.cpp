/*
 * Checks how gf_airportFilesUrl builds its address from the g_parDownloadBaseUrl and g_parMsfs2020
 * settings and its force argument.
 */
#include "foundation/settings/airport_files_url.h"

#include "foundation/exceptions.h"
#include "foundation/settings/settings_catalogue.h"

#include <gtest/gtest.h>

TEST(AirportFilesUrl, TheSimulatorsFolderBelowTheDownloadAddress)
{
    struct Case {
        bool msfs2020;
        // True selects MSFS/ even when msfs2020 is false, as the third case shows.
        bool force;
        const char* url;
    };
    const Case cases[] = {
        {true, false, "https://example.test/downloads/MSFS/"},
        {false, false, "https://example.test/downloads/MSFS2024/"},
        {false, true, "https://example.test/downloads/MSFS/"},
    };
    // The base ends in a slash, so the expected addresses add just the folder name.
    g_parDownloadBaseUrl.assign("https://example.test/downloads/");
    for (const Case& c : cases) {
        g_parMsfs2020.value = c.msfs2020;
        EXPECT_EQ(gf_airportFilesUrl(c.force), c.url);
    }
    g_parDownloadBaseUrl.assign("");
    EXPECT_THROW(gf_airportFilesUrl(true), zvk::UserErrorException);
}
