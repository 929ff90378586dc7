/*
 * Checks the paths the program builds: fixed ones are relative, while settings paths lie under the
 * user's configuration folder. The second test changes environment variables and asks again, so
 * the path functions must follow the environment on later calls and not keep their first answer.
 */
#include "foundation/program_paths.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace fs = std::filesystem;

class ProgramPathsTest : public ztest::WorkDirTest {};

TEST_F(ProgramPathsTest, JoinedNamesEqualTheirTextForms)
{
    EXPECT_EQ(g_learned2024ThirdpartyDir(), fs::path("airports/learned2024/thirdparty"));
    EXPECT_EQ(g_outputErrorsDir(), fs::path("output/errors"));
    EXPECT_EQ(g_myRegcodesDir(), fs::path("input/my_regcodes"));
    EXPECT_EQ(g_incompleteFltsimSectionsFile(), fs::path("output/errors/IncompleFltsimSections.txt"));
    EXPECT_EQ(g_myParkAirportsFile(), fs::path("airports/my_park_airports.txt"));
}

TEST_F(ProgramPathsTest, SettingsFollowTheHomeFolder)
{
    EXPECT_EQ(g_appDataDir(), roamingAppData() / "Zavik");
    EXPECT_EQ(g_parametersXmlPath(), (roamingAppData() / "Zavik" / "parameters.xml").string());
    EXPECT_EQ(gf_rtAppLicenceFile(), roamingAppData() / "InsideSystems" / "RealTraffic.lic");
    EXPECT_EQ(gf_knownFolderPath(os::KnownFolder::localAppData), localAppData());

    // A user name with non-ASCII letters gives the same place on every ask.
    const fs::path other = root() / "Jürgen Øster";
    setenv("HOME", other.c_str(), 1);
    EXPECT_EQ(g_appDataDir(), other / ".config" / "Zavik");
    EXPECT_EQ(g_parametersXmlPath(), g_parametersXmlPath());

    // XDG_CONFIG_HOME wins over HOME: HOME still names the other folder, yet the result is
    // cfg/Zavik with no .config part.
    setenv("XDG_CONFIG_HOME", (root() / "cfg").c_str(), 1);
    EXPECT_EQ(g_appDataDir(), root() / "cfg" / "Zavik");
}
