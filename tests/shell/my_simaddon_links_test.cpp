/*
 * Checks how a folder of link files is kept up to date from a zip on the test download server. The
 * updater compares the server's version with the stored one, fetches the archive when the server's
 * is newer or the folder is gone, and then either swaps in the whole set together with its version
 * or leaves both as they were. It returns true when a new set was installed, and false both when
 * there is nothing newer and when something fails. The tests prepare the server and an older
 * installation, run the updater and compare folder, version and log; the last one checks the
 * naming of link files by itself.
 */
#include "shell/startup/my_simaddon_links.h"

#include "download_server_fixture.h"
#include "foundation/files/file_replace.h"
#include "foundation/program_paths.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;
using ::testing::ElementsAre;

class MySimAddonLinksTest : public ztest::DownloadServerTest {
protected:
    void serveLinks(const std::string& version, const ztest::ZipEntries& entries) const
    {
        serveVersion("mysimaddon24", version);
        serveZip("mysimaddon24/my_simaddon2024.zip", entries);
    }

    // The files in airports/my_simaddon2024 with their texts.
    static std::set<std::pair<std::string, std::string>> installed()
    {
        // Directory iteration has no fixed order, so names and texts are gathered in a set that
        // compares equal whatever the order.
        std::set<std::pair<std::string, std::string>> files;
        // A missing folder counts as empty here; directory_iterator would throw on it.
        if (!fs::exists(g_mySimaddon2024Dir())) {
            return files;
        }
        for (const auto& entry : fs::directory_iterator(g_mySimaddon2024Dir())) {
            files.emplace(entry.path().filename().string(), ztest::readFile(entry.path()));
        }
        return files;
    }

    // An installed set of links, as an earlier start left it.
    static void installOldLinks(const std::string& version)
    {
        // None of the served archives holds KJFK, so finding this file afterwards shows that the
        // old folder stayed, and its absence that the folder was replaced and not merged into.
        ztest::writeFile(g_mySimaddon2024Dir() / "KJFK.txt", "old link");
        g_parMysimaddon24Version.assign(version);
    }

    using Files = std::set<std::pair<std::string, std::string>>;
};

TEST_F(MySimAddonLinksTest, ANewSetReplacesTheFolderAndItsVersionIsStored)
{
    fs::create_directories("airports");
    // The entries mix a bare folder, both kinds of slash, a nested folder, different extensions
    // and none at all. They still end up side by side as .txt files: links\sub\EHAM.kml becomes
    // EHAM.txt.
    serveLinks("2.1.0", {{"links/", ""},
                         {"links/EGLL.xml", "<egll/>"},
                         {"links\\sub\\EHAM.kml", "eham"},
                         {"LFPG", "lfpg"}});
    struct Case {
        const char* name;
        const char* storedVersion;  // "-": nothing installed
    };
    const Case cases[] = {{"first install", "-"}, {"an older set", "2.0.9"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(g_mySimaddon2024Dir());
        g_parMysimaddon24Version.assign("");
        if (std::string(c.storedVersion) != "-") {
            installOldLinks(c.storedVersion);
        }
        restartLog();

        EXPECT_TRUE(gf_updateMySimAddon());
        EXPECT_EQ(installed(), (Files{{"EGLL.txt", "<egll/>"}, {"EHAM.txt", "eham"}, {"LFPG.txt", "lfpg"}}));
        EXPECT_TRUE(logHas("my_simaddon2024.zip extracted 3 files"));  // the folder entry is not counted
        EXPECT_TRUE(logHas("MySimadon2024 has been updated to version 2.1.0"));
        EXPECT_EQ(g_parMysimaddon24Version.valueCopy(), "2.1.0");
        EXPECT_EQ(storedValue("MYSIMADDON24_VERSION"), "2.1.0");
        // The downloaded archive and version file are working files and must be gone after a
        // successful update.
        EXPECT_FALSE(fs::exists(g_mySimaddon2024Zip()));
        EXPECT_FALSE(fs::exists(g_versionJsonFile()));
    }
}

TEST_F(MySimAddonLinksTest, TheSameVersionIsFetchedAgainOnlyWhenTheFolderIsGone)
{
    fs::create_directories("airports");
    serveLinks("2.1.0", {{"EGLL.xml", "<egll/>"}});
    installOldLinks("2.1.0");
    EXPECT_FALSE(gf_updateMySimAddon());
    installOldLinks("3.0.0");  // newer than the server's
    EXPECT_FALSE(gf_updateMySimAddon());
    EXPECT_EQ(installed(), (Files{{"KJFK.txt", "old link"}}));
    // Two version requests and no archive request: an equal or newer stored version ends the
    // update before the download.
    EXPECT_THAT(requestedPaths(), ElementsAre("mysimaddon24/version.json", "mysimaddon24/version.json"));

    fs::remove_all(g_mySimaddon2024Dir());
    EXPECT_TRUE(gf_mySimAddonMissing());
    // The stored version is still 3.0.0 here, yet the server's 2.1.0 is installed, because a
    // missing folder outweighs the version comparison.
    EXPECT_TRUE(gf_updateMySimAddon());
    EXPECT_EQ(installed(), (Files{{"EGLL.txt", "<egll/>"}}));
    EXPECT_EQ(g_parMysimaddon24Version.valueCopy(), "2.1.0");
}

TEST_F(MySimAddonLinksTest, NothingToHaveLeavesTheLinksAndTheirVersion)
{
    fs::create_directories("airports");
    struct Case {
        const char* name;
        bool versionFile;
        const char* archive;  // "" none, "zip" the entries below, else the file's text
        ztest::ZipEntries entries;
        const char* warning;  // nullptr: silent
        bool spoil = false;   // the first entry cannot be read
    };
    const Case cases[] = {
        {"no version file", false, "", {}, "===> No mysimaddon version info found at the Zavik server?"},
        {"no archive", true, "", {}, nullptr},
        {"not an archive", true, "no zip here", {}, "===> could not open my_simaddon2024.zip"},
        {"an archive without links", true, "zip", {{"links/", ""}}, "===> my_simaddon2024.zip holds no links"},
        {"a link that cannot be read", true, "zip", {{"EGLL.xml", ztest::incompressibleBytes()}, {"EHAM.xml", "eham"}},
         "===> my_simaddon2024.zip: entry \"EGLL.xml\" could not be read", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each row from an empty server folder, so that an archive from the row before
        // cannot stand in for one that this row leaves out.
        fs::remove_all(serverRoot() / "mysimaddon24");
        if (c.versionFile) {
            serveVersion("mysimaddon24", "2.1.0");
        }
        // The literal "zip" picks the entries list; other non-empty text is served as it is under
        // the archive's name, which gives a file that is no zip.
        if (std::string(c.archive) == "zip") {
            serveZip("mysimaddon24/my_simaddon2024.zip", c.entries);
            if (c.spoil) {
                ztest::spoilFirstEntry(serverRoot() / "mysimaddon24" / "my_simaddon2024.zip");
            }
        } else if (*c.archive != '\0') {
            serve("mysimaddon24/my_simaddon2024.zip", c.archive);
        }
        // 2.0.0 is older than the served 2.1.0, so the version check lets the update go on to the
        // archive, where the later rows fail.
        installOldLinks("2.0.0");
        restartLog();

        EXPECT_FALSE(gf_updateMySimAddon());
        // In the last row EHAM.xml is readable but is not installed either: one bad entry gives up
        // the whole set.
        EXPECT_EQ(installed(), (Files{{"KJFK.txt", "old link"}}));
        EXPECT_EQ(g_parMysimaddon24Version.valueCopy(), "2.0.0");
        if (c.warning != nullptr) {
            EXPECT_TRUE(logHas(c.warning));
        }
    }
}

TEST_F(MySimAddonLinksTest, AFullDiskKeepsTheInstalledLinksAndTheirVersion)
{
    fs::create_directories("airports");
    // Longer than the 4096 bytes that the write limit below leaves for this entry, so the failure
    // falls in the middle of a file.
    const std::string longLink(9000, 'l');
    serveLinks("2.1.0", {{"EGLL.xml", "<egll/>"}, {"EHAM.xml", longLink}, {"LFPG.xml", "lfpg"}});
    installOldLinks("2.0.0");
    g_parMysimaddon24Version.set("2.0.0");
    restartLog();

    // The text of EGLL takes the first 7 bytes of the allowance, and 4096 of the 9000 bytes of
    // EHAM use up the rest.
    gf_failFileWritesAfterForTest(4096 + 7);  // EGLL goes whole, EHAM is cut at 4096 bytes
    EXPECT_FALSE(gf_updateMySimAddon());
    // Ends the simulated failure; the second update below needs working writes.
    gf_failFileWritesAfterForTest(-1);
    EXPECT_EQ(installed(), (Files{{"KJFK.txt", "old link"}}));
    EXPECT_EQ(g_parMysimaddon24Version.valueCopy(), "2.0.0");
    EXPECT_EQ(storedValue("MYSIMADDON24_VERSION"), "2.0.0");
    EXPECT_TRUE(logHas("===> could not write " + (g_mySimaddon2024Dir() / "EHAM.txt").string() +
                       ": write: No space left on device"));
    EXPECT_FALSE(logHas("MySimadon2024 has been updated to version 2.1.0"));
    // The one entry left in airports is the link folder itself.
    EXPECT_EQ(std::distance(fs::directory_iterator("airports"), fs::directory_iterator()), 1)
        << "nothing half written beside the links";

    // The next start tries again and gets the whole set.
    EXPECT_TRUE(gf_updateMySimAddon());
    EXPECT_EQ(installed(), (Files{{"EGLL.txt", "<egll/>"}, {"EHAM.txt", longLink}, {"LFPG.txt", "lfpg"}}));
    EXPECT_EQ(storedValue("MYSIMADDON24_VERSION"), "2.1.0");
}

TEST(MySimAddonLinkFile, TheEntrysFileNameWithoutFoldersAndItsLastExtension)
{
    struct Case {
        const char* entry;
        const char* file;  // nullptr: not written
    };
    // Backslashes separate folders just as slashes do, and a name that is empty or ".." after the
    // last separator gives no file. Only the last extension is replaced, so x.tar.gz becomes
    // x.tar.txt, while the leading dot of .xml starts a name and not an extension, which gives
    // .xml.txt.
    const Case cases[] = {
        {"links/EGLL.xml", "EGLL.txt"},  {"links/", nullptr},         {"EGLL", "EGLL.txt"},
        {"a\\..\\b.xml", "b.txt"},        {"../../etc/x.xml", "x.txt"}, {"links/..", nullptr},
        {"..\\", nullptr},                {"x.tar.gz", "x.tar.txt"},   {".xml", ".xml.txt"},
        {"links/EG LL.xml", "EG LL.txt"},
    };
    for (const Case& c : cases) {
        const auto file = gf_mySimAddonLinkFile(c.entry);
        if (c.file == nullptr) {
            EXPECT_FALSE(file.has_value()) << c.entry;
        } else {
            // Compares the optional itself, so a missing result fails the check instead of being
            // dereferenced.
            EXPECT_EQ(file, fs::path(c.file)) << c.entry;
        }
    }
}
