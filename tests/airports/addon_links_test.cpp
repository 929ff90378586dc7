/*
 * Checks how an add-on airport is tied to the file the server keeps for it: a small text file in
 * the local airports folder whose only line is the server path. A table of cases goes through both
 * simulators' lists and compares the result, the archived count, the found flag, the log lines and
 * the link file. The second test covers a link that cannot be written, publisher names unfit for a
 * folder, and a number too large to read.
 */
#include "addon_scan_fixture.h"
#include "airports/addon/addon_links.h"
#include "foundation/program_paths.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace fs = std::filesystem;

// The scenery path is only put together; no file is created there, as these tests need nothing but
// the path.
class AddonLinksTest : public ztest::AddonScanTest {
protected:
    // A scenery file path in a package whose name maps to the publisher.
    fs::path bglOf(const std::string& package) const { return root() / "msfs" / "Community" / package / "a.bgl"; }
};

TEST_F(AddonLinksTest, AirportsTheServerKeepsGetALinkFile)
{
    struct Case {
        const char* what;
        bool msfs2020;
        std::string icao, package;
        bool linked;
        int archivedCount;
        fs::path linkFile;       // "" = none written
        std::string linkLine;
        std::string scanLine;    // the last scan-log line
        std::string warning;     // a Log.txt line, "" = none
    };
    // The archived count is the number behind the airport code in the publisher's entry, so the
    // same EGLL gives 5 in one list and 7 in the other. An entry without a number still links,
    // with a count of 0 and a warning.
    const Case cases[] = {
        {"a listed simaddon airport", true, "LFPG", "asobo-airport-lfpg", true, 0, g_mySimaddonDir() / "LFPG.txt",
         "archive/simaddon/LFPG.xml", "simaddon airport LFPG linked to archive/simaddon/LFPG.xml", ""},
        {"a simaddon airport the server lacks", true, "LFPO", "asobo-airport-lfpo", false, 0, "", "",
         "LFPO does not exist as simaddon", ""},
        {"the first matching entry", true, "EGLL", "somestudio-egll", true, 5, g_myThirdpartyDir() / "EGLL.txt",
         "archive/thirdparty/Some%20Studio/EGLL.xml",
         "thirdparty airport EGLL linked to archive/thirdparty/Some%20Studio/EGLL.xml", ""},
        {"an entry without a number", true, "EDDM", "somestudio-eddm", true, 0, g_myThirdpartyDir() / "EDDM.txt",
         "archive/thirdparty/Some%20Studio/EDDM.xml",
         "thirdparty airport EDDM linked to archive/thirdparty/Some%20Studio/EDDM.xml",
         "===> Some Studio EDDM EDDM invalid stoi argument"},
        {"an airport the publisher's list lacks", true, "EHAM", "somestudio-eham", false, 0, "", "",
         "thirdparty Some StudioEHAM does not exist", ""},
        {"the MSFS 2024 list", false, "EGLL", "somestudio-egll", true, 7, g_myThirdparty2024Dir() / "EGLL.txt",
         "archive/thirdparty/Some%20Studio/EGLL.xml",
         "thirdparty airport EGLL linked to archive/thirdparty/Some%20Studio/EGLL.xml", ""},
        {"the MSFS 2024 simaddon folder before its links download", false, "LFPG", "asobo-airport-lfpg", true, 0,
         g_mySimaddon2024Dir() / "LFPG.txt", "archive/simaddon/LFPG.xml",
         "simaddon airport LFPG linked to archive/simaddon/LFPG.xml", ""},
        {"an unknown publisher", true, "EDDF", "nobody-eddf", false, 0, "", "", "===> No publisher found", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With the whole folder gone, its absence after the call proves that no link was written.
        // It also means that linking has to create the folders it writes to.
        fs::remove_all(g_airportsDir());
        g_parMsfs2020.value = c.msfs2020;
        // The flag would otherwise stay set from an earlier linked case and fail the next one that
        // is not linked.
        g_addonAirportsFound = false;
        PublisherInfo publisher;
        // Not a possible count, so the check sees that 0 is stored even when nothing is linked.
        int archivedCount = -1;
        EXPECT_EQ(gf_linkAddonAirport(c.icao, bglOf(c.package), publisher, archivedCount), c.linked);
        EXPECT_EQ(archivedCount, c.archivedCount);
        EXPECT_EQ(g_addonAirportsFound.load(), c.linked);
        // Stops here when there are no lines, since back() on an empty vector is undefined. Lines
        // of earlier cases are not removed, so only the last one is compared.
        ASSERT_FALSE(g_scanLogLines.empty());
        EXPECT_EQ(g_scanLogLines.back(), c.scanLine);
        if (!c.linkFile.empty()) {
            EXPECT_EQ(ztest::readFile(c.linkFile), c.linkLine + "\n");
        } else {
            EXPECT_FALSE(fs::exists(g_airportsDir())) << "a link file was written";
        }
        if (!c.warning.empty()) {
            EXPECT_TRUE(logHas(c.warning));
        }
    }
}

TEST_F(AddonLinksTest, ALinkThatCannotBeWrittenOrAPublisherNameThatIsNoFolderGivesNoLink)
{
    // Opening a folder as a file for writing fails for the superuser too, which taking away rights
    // would not ensure.
    fs::create_directories(g_myThirdpartyDir() / "EGLL.txt");  // a folder where the link goes
    PublisherInfo publisher;
    int archivedCount = 0;
    EXPECT_FALSE(gf_linkAddonAirport("EGLL", bglOf("somestudio-egll"), publisher, archivedCount));
    EXPECT_FALSE(g_addonAirportsFound);
    ASSERT_FALSE(g_scanLogLines.empty());
    EXPECT_TRUE(g_scanLogLines.back().starts_with("===> Writing link " + (g_myThirdpartyDir() / "EGLL.txt").string() +
                                                  " did not succeed: "))
        << g_scanLogLines.back();

    for (const char* name : {"Up/../../x", "Back\\slash", "..", "Query?x", "Colon:name", "...", " . "}) {
        SCOPED_TRACE(name);
        // The list holds this very name with a usable entry, so the refusal can come only from the
        // name.
        g_thirdPartyAirports2020 = {{name, {"EDDF3"}}};
        int count = 0;
        EXPECT_FALSE(gf_thirdpartyServerPath(name, "EDDF", count));
        EXPECT_EQ(g_scanLogLines.back(), std::string("===> thirdparty ") + name +
                                             " EDDF not linked: the publisher's name cannot be a folder name");
    }
    // A name ending in a dot or a blank is the server's folder as it is; only
    // its local folder drops them.
    const std::pair<const char*, const char*> kept[] = {
        {"Some Studio Inc.", "archive/thirdparty/Some%20Studio%20Inc./EDDF.xml"},
        {"Some Studio ", "archive/thirdparty/Some%20Studio%20/EDDF.xml"},
    };
    for (const auto& [name, serverPath] : kept) {
        SCOPED_TRACE(name);
        g_thirdPartyAirports2020 = {{name, {"EDDF3"}}};
        int count = 0;
        EXPECT_EQ(gf_thirdpartyServerPath(name, "EDDF", count), serverPath);
        EXPECT_EQ(count, 3);
    }
    // The digits exceed the largest 32-bit int, 2147483647, so std::stoi throws out_of_range. The
    // path is still returned, and the count goes from -1 to 0.
    g_thirdPartyAirports2020 = {{"Some Studio", {"EDDF99999999999"}}};
    int count = -1;
    EXPECT_EQ(gf_thirdpartyServerPath("Some Studio", "EDDF", count), "archive/thirdparty/Some%20Studio/EDDF.xml");
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(logHas("===> Some Studio EDDF EDDF99999999999 stoi argument out of range"));
}
