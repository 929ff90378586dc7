// The root folders of a livery scan: the priorities the folder scans give and
// what they log, and the AI-traffic packages found in a Community folder.

#include "liveries/scan/livery_folders.h"

#include "scan_fixture.h"

#include <gtest/gtest.h>

#include <map>

namespace fs = std::filesystem;
using scantest::ScanTest;
using scantest::simpleCfg;

class LiveryFoldersTest : public ScanTest {
protected:
    // A folder with an aircraft.cfg of n liveries titled after the folder.
    static void liveryFolder(const std::string& folder, int n)
    {
        std::vector<std::pair<std::string, std::string>> liveries;
        for (int i = 0; i < n; ++i) {
            liveries.emplace_back(fmt::format("{} {}", folder, i), "DLH");
        }
        writeCfg(fs::path(folder) / "aircraft.cfg", simpleCfg("A320", liveries));
    }

    // The priority of each folder's liveries (their titles start with the folder).
    static std::map<std::string, int> priorities()
    {
        std::map<std::string, int> found;
        for (const LiveryData& livery : g_scannedLiveries) {
            found[livery.title.substr(0, livery.title.find(' '))] = livery.priority;
        }
        return found;
    }
};

TEST_F(LiveryFoldersTest, ExistingFoldersGetTheNextPriorityAndTheRestAreSkipped)
{
    liveryFolder("C", 1);
    liveryFolder("D", 2);
    ztest::writeFile("B", "a file");
    fs::create_directories("E");  // holds no livery
    LiveryFolderTally tally;
    for (const char* folder : {"A", "B", "", "C", "D", "E"}) {
        gf_scanLiveryFolder(tally, folder);
    }
    EXPECT_EQ(priorities(), (std::map<std::string, int>{{"C", 1}, {"D", 2}}));
    EXPECT_EQ(tally.priority, 3);  // E used one, although it added nothing
    EXPECT_EQ(tally.total, 3U);
    EXPECT_EQ(logLines(), (std::vector<std::string>{"A does not exist, skipped!", "B is not a folder name, skipped!",
                                                    "1 liverie found in C", "2 liveries found in D",
                                                    "0 liveries found in E"}));
}

TEST_F(LiveryFoldersTest, NothingFoundSoFarIsSaidSo)
{
    fs::create_directories("E");
    LiveryFolderTally tally;
    gf_scanLiveryFolder(tally, "E");
    EXPECT_EQ(logLines(), std::vector<std::string>{"No liveries found in E"});
    EXPECT_EQ(tally.priority, 1);
}

TEST_F(LiveryFoldersTest, TheTenthAndEveryLaterFolderGetTheLowestPriority)
{
    LiveryFolderTally tally;
    for (int i = 1; i <= 11; ++i) {
        const std::string folder = fmt::format("F{}", i);
        liveryFolder(folder, 1);
        gf_scanLiveryFolder(tally, folder);
    }
    const auto found = priorities();
    EXPECT_EQ(found.at("F1"), 1);
    EXPECT_EQ(found.at("F9"), 9);
    EXPECT_EQ(found.at("F10"), 10);
    EXPECT_EQ(found.at("F11"), 10);
}

TEST_F(LiveryFoldersTest, AiTrafficPackagesOfTheCommunityFolder)
{
    struct Case {
        std::string entry;
        bool taken;
    };
    const std::vector<Case> cases = {
        {"aig-aitraffic-oci-beta", true},
        {"aig-aitraffic-oci", true},
        {"aig-aitraffic-oci-beta_CVT_", false},  // converted
        {"aig-aitraffic-oci_CVT_x", false},
        {"AIG-AITRAFFIC-OCI", false},  // the words are case-sensitive
        {"fsltl-traffic-base", true},
        {"fsltl-traffic-base_CVT_", true},  // the conversion mark keeps out only the first package
        {"justflight-aircraft-traffic-fleet", true},
        {"my-aig-aitraffic-oci-liveries", true},  // a word anywhere in the path
        {"aig-aitraffic-oci-fsltl-traffic-base", true},  // two words: taken once
        {"northwind-airport-eham", false},
        {"fsltl-traffic-base.txt", true},  // every entry counts, a file too
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        if (c.entry.ends_with(".txt")) {
            ztest::writeFile(fs::path("Community") / c.entry, "");
        } else {
            fs::create_directories(fs::path("Community") / c.entry);
        }
        if (c.taken) {
            expected.push_back("Community/" + c.entry);
        }
    }
    std::sort(expected.begin(), expected.end());  // name order, whatever the listing order
    std::vector<std::string> found = {"given"};
    gf_findAutomaticLiveryFolders("Community", found);
    expected.insert(expected.begin(), "given");
    EXPECT_EQ(found, expected);
    const auto lines = logLines();
    ASSERT_EQ(lines.size(), expected.size() - 1);
    EXPECT_EQ(lines.front(), "Automatic scan found: \"" + expected[1] + "\"");
}

TEST_F(LiveryFoldersTest, AWordInTheCommunityPathTakesEveryEntry)
{
    fs::create_directories("fsltl-traffic-base/Community/a");
    fs::create_directories("fsltl-traffic-base/Community/b");
    std::vector<std::string> found;
    gf_findAutomaticLiveryFolders("fsltl-traffic-base/Community", found);
    EXPECT_EQ(found, (std::vector<std::string>{"fsltl-traffic-base/Community/a", "fsltl-traffic-base/Community/b"}));
}

TEST_F(LiveryFoldersTest, ACommunityFolderThatCannotBeListedIsThrown)
{
    std::vector<std::string> found;
    EXPECT_THROW(gf_findAutomaticLiveryFolders("missing", found), fs::filesystem_error);
}
