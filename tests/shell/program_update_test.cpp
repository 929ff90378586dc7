/*
 * Runs the update check against a local download server and looks at the outcome: the user error
 * raised, the log, the paths requested and the files left behind. The check asks for the version
 * file first and, if the release is newer, for the archive named after that version, from which it
 * unpacks the one installer. Failures are logged and let the start go on; success is what raises
 * the user error. The last test checks by itself the rule that picks the installer among the
 * entries.
 */
#include "shell/startup/program_update.h"

#include "download_server_fixture.h"
#include "foundation/exceptions.h"
#include "foundation/program_paths.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using ::testing::ElementsAre;

namespace {

constexpr const char* lf_failedText =
    "download/extract of the new version failed? Try manually via Brenvald website";

}  // namespace

class ProgramUpdateTest : public ztest::DownloadServerTest {
protected:
    // The user error the check raised; "" when it returned.
    static std::string checkError()
    {
        // Other exception types are not caught here, so they fail the test instead of passing for
        // a normal return.
        try {
            gf_checkProgramUpdate();
        } catch (const zvk::UserErrorException& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(ProgramUpdateTest, NoNewerReleaseFetchesNothingMore)
{
    // None of these counts as newer. The version may come as plain text or as JSON, and 9.9.9 is
    // the one a comparison as text would get wrong, since "9" sorts after "1".
    for (const char* version : {"10.4.3", R"({"major": 10, "minor": 4, "patch": 2})", "9.9.9"}) {
        SCOPED_TRACE(version);
        serveVersion("release", version);
        EXPECT_EQ(checkError(), "");
        EXPECT_FALSE(fs::exists(g_versionJsonFile()));
    }
    // One request per round: no archive is asked for after any of the three versions.
    EXPECT_THAT(requestedPaths(),
                ElementsAre("release/version.json", "release/version.json", "release/version.json"));
    EXPECT_FALSE(logHas(lf_failedText));
}

TEST_F(ProgramUpdateTest, NoVersionFileIsLoggedAndTheStartGoesOn)
{
    EXPECT_EQ(checkError(), "");
    EXPECT_TRUE(logHas("===> Program Version file not found?"));
    server.stop();  // no server at all
    EXPECT_EQ(checkError(), "");
    // The stopped server could record nothing, so the list still holds just the request of the
    // first check.
    EXPECT_THAT(requestedPaths(), ElementsAre("release/version.json"));
}

TEST_F(ProgramUpdateTest, ANewerReleaseWithoutItsInstallerSaysSoTwice)
{
    // The version is served but its archive is not, so the second download fails and both the
    // specific and the general message are logged.
    serveVersion("release", "10.5.0");
    EXPECT_EQ(checkError(), "");
    EXPECT_TRUE(logHas("Downloading program installer file version 10.5.0 failed"));
    EXPECT_TRUE(logHas(lf_failedText));
    EXPECT_THAT(requestedPaths(), ElementsAre("release/version.json", "release/setup_Zavik_v10.5.0.zip"));
    EXPECT_FALSE(fs::exists("setup_Zavik_v10.5.0.zip"));
    EXPECT_FALSE(fs::exists(g_installerFile()));
}

TEST_F(ProgramUpdateTest, TheInstallerIsUnpackedAndTheUserAskedToRunIt)
{
    serveVersion("release", R"({"major": 10, "minor": 5, "patch": 0})");
    // Entries after the installer must not be written over it.
    serveZip("release/setup_Zavik_v10.5.0.zip", {{"docs/", ""},
                                                  {"docs/readme.txt", "read me"},
                                                  {"bin/Setup_Zavik.EXE", ztest::incompressibleBytes()},
                                                  {"licence.txt", "terms"}});
    // An installer from an earlier download must be replaced, not kept or appended to.
    ztest::writeFile(g_installerFile(), "an older download");

    const std::string expected = "New version 10.5.0 available. Exit here, and run as administrator:   \"" +
                                 (fs::current_path() / "install_new_version.exe").string() + "\"";
    EXPECT_EQ(checkError(), expected);  // code 99 shows its text alone
    // Equality of all bytes shows that the older download is gone and that licence.txt, which
    // follows the installer in the archive, was not written into it.
    EXPECT_EQ(ztest::readFile(g_installerFile()), ztest::incompressibleBytes());
    EXPECT_FALSE(fs::exists("setup_Zavik_v10.5.0.zip"));
    EXPECT_FALSE(fs::exists("install_new_version.exe.part"));
    EXPECT_TRUE(logHas("downloaded setup_Zavik_v10.5.0.zip"));
    EXPECT_TRUE(logHas("setup_Zavik_v10.5.0.zip extracted to install_new_version.exe"));
    // Only ever offered to the user: it is not made runnable.
    EXPECT_EQ(fs::status(g_installerFile()).permissions() & fs::perms::owner_exec, fs::perms::none);
}

TEST_F(ProgramUpdateTest, AnArchiveWithoutOneGoodInstallerIsAFailure)
{
    // With spoil set, the first entry is damaged after the archive is written. A null warning
    // means that the log is searched for the extraction error by its prefix instead of for a fixed
    // text.
    struct Case {
        const char* name;
        ztest::ZipEntries entries;
        bool spoil;
        const char* warning;
    };
    const Case cases[] = {
        {"no installer", {{"readme.txt", "read me"}}, false,
         "===> setup_Zavik_v10.5.0.zip holds 0 installer entries, not one"},
        {"two installers", {{"a.exe", "one"}, {"b.exe", "two"}}, false,
         "===> setup_Zavik_v10.5.0.zip holds 2 installer entries, not one"},
        {"an installer that cannot be read", {{"setup.exe", ztest::incompressibleBytes()}}, true, nullptr},
        {"not an archive", {}, false, "===> could not open setup_Zavik_v10.5.0.zip"},
    };
    serveVersion("release", "10.5.0");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path zip = serverRoot() / "release" / "setup_Zavik_v10.5.0.zip";
        // An empty entry list stands for a file that is no archive: it begins with the letters PK,
        // as a zip does, but has no structure behind them.
        if (c.entries.empty()) {
            ztest::writeFile(zip, "PK but not really");
        } else {
            writeZip(zip, c.entries);
        }
        if (c.spoil) {
            ztest::spoilFirstEntry(zip);
        }
        // Each case gets a log of its own; otherwise the general failure text of the first case
        // would satisfy the later ones.
        restartLog();

        EXPECT_EQ(checkError(), "");
        EXPECT_TRUE(logHas(lf_failedText));
        if (c.warning != nullptr) {
            EXPECT_TRUE(logHas(c.warning));
        } else {
            // The error code at the end of the line is left open, so the test depends on the
            // prefix alone.
            bool extractError = false;
            for (const std::string& line : logLines()) {
                extractError = extractError || line.starts_with("===> extracting error code : ");
            }
            EXPECT_TRUE(extractError);
        }
        // Whichever way the unpacking fails, neither the installer, nor its partial file, nor the
        // archive may stay behind.
        EXPECT_FALSE(fs::exists(g_installerFile()));
        EXPECT_FALSE(fs::exists("install_new_version.exe.part"));
        EXPECT_FALSE(fs::exists("setup_Zavik_v10.5.0.zip"));
    }
}

TEST(InstallerEntryName, TheExeEndingInAnyCaseAfterEitherSeparator)
{
    // The name must end in ".exe" in any letter case: "bin/Setup.EXE" passes, "exe" lacks the dot,
    // and a closing slash or backslash, as in "setup.exe/", makes it a folder.
    struct Case {
        const char* name;
        bool installer;
    };
    const Case cases[] = {
        {"setup.exe", true},      {"bin/Setup.EXE", true}, {"bin\\setup.Exe", true}, {"setup.exe/", false},
        {"setup.exe.txt", false}, {"exe", false},          {"readme.txt", false},     {"a.exe\\", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gf_isInstallerEntryName(c.name), c.installer) << c.name;
    }
}
