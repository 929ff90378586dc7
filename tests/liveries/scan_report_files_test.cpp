/*
 * Fills the global report collectors of the livery scan, has them written to files under
 * output/errors and output/info, and compares these files and the summary in the log with the
 * expected texts. A scan first deletes the reports of the previous run, then collects lines, then
 * writes; the tests follow this order or enter it part of the way. The later tests make a step
 * fail, through a user's file, a blocked folder or a full disk, and check what is logged and what
 * stays on disk.
 */
#include "liveries/scan/scan_report_files.h"

#include "foundation/files/file_replace.h"
#include "foundation/program_paths.h"
#include "scan_fixture.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using scantest::ScanTest;

class ScanReportFilesTest : public ScanTest {
protected:
    // The base set-up comes first because it provides the working folder in which the info folder
    // is made.
    void SetUp() override
    {
        ScanTest::SetUp();
        fs::create_directories(g_outputInfoDir());  // made by the start-up
    }

    // The log lines from "\nNo errors" or "\nErrors:" on (an empty line first).
    std::vector<std::string> summary() const
    {
        // The lines are kept in a local because both iterators below point into it.
        const auto lines = logLines();
        const auto start = std::find_if(lines.begin(), lines.end(),
                                        [](const std::string& l) { return l == "No errors" || l == "Errors:"; });
        // The result starts one line before the heading to take in the empty line. A heading that
        // is missing, or has no line before it, gives an empty result, so the comparison fails
        // instead of an iterator leaving the range.
        return start == lines.begin() || start == lines.end() ? std::vector<std::string>{}
                                                              : std::vector<std::string>(start - 1, lines.end());
    }
};

TEST_F(ScanReportFilesTest, ACleanScanWritesNoFile)
{
    // Made here so that its absence at the end shows that an empty errors folder is removed and
    // not made again when there is nothing to report.
    fs::create_directories(g_outputErrorsDir());
    gf_deleteScanReports();
    gf_writeScanReports();
    // The heading for information is logged even with nothing to list under it.
    EXPECT_EQ(summary(), (std::vector<std::string>{"", "No errors", "", "Information:"}));
    EXPECT_FALSE(fs::exists(g_outputErrorsDir()));
    EXPECT_TRUE(fs::is_empty(g_outputInfoDir()));
}

TEST_F(ScanReportFilesTest, EveryCollectorItsFileAndSummary)
{
    // Lines are reported in reverse order on purpose, which shows the files that are sorted:
    // airlines, invalid and empty aircraft.cfg files, and liveries skipped on priority. Fixes and
    // conversions keep the order in which they came.
    gf_reportInvalidAirline("QQQ", "b/aircraft.cfg", "[fltsim.1]");
    gf_reportInvalidAirline("ABCD", "a/aircraft.cfg", "[fltsim.0]");
    gf_reportInvalidModel("Q100", "a/aircraft.cfg");
    gf_reportFix("Fix: 2");
    gf_reportFix("Fix: 1");
    gf_reportInvalidCfg("b contains");
    gf_reportInvalidCfg("a contains");
    gf_reportIncompleteSection("s");
    gf_reportNoFltsimSection("z/aircraft.cfg");
    gf_reportNoFltsimSection("y/aircraft.cfg");
    g_conversionLines = {"conv 2", "conv 1"};
    g_skippedOnPriorityLines = {"DLH A320 \"b\"", "DLH A320 \"a\""};
    gf_writeScanReports();

    struct File {
        fs::path path;
        std::vector<std::string> lines;
    };
    // Airline codes are padded, so "in" stands in the same column after ABCD and QQQ.
    const std::vector<File> files = {
        {g_invalidAirlineCodesFile(),
         {"ABCD         in a/aircraft.cfg [fltsim.0]", "QQQ          in b/aircraft.cfg [fltsim.1]"}},
        {g_invalidAircraftCodesFile(), {"Q100             in a/aircraft.cfg"}},
        {g_fixesReportFile(), {"Fix: 2", "Fix: 1"}},  // arrival order
        {g_invalidAircraftCfgFilesFile(), {"a contains", "b contains"}},
        {g_incompleteFltsimSectionsFile(), {"s"}},
        {g_noFltsimSectionFile(), {"y/aircraft.cfg", "z/aircraft.cfg"}},
        {g_airlineModelConversionsFile(), {"conv 2", "conv 1"}},
        {g_liveriesSkippedOnPriorityFile(), {"DLH A320 \"a\"", "DLH A320 \"b\""}},
    };
    for (const File& f : files) {
        EXPECT_EQ(ztest::readLines(f.path), f.lines) << f.path;
    }
    // Reading the raw text shows that the last line is ended too, which a comparison by lines
    // leaves open.
    EXPECT_EQ(ztest::readFile(g_incompleteFltsimSectionsFile()), "s\n");
    // The order is fixed, errors before information, and the texts are matched to the letter, so
    // any change of wording in the writer shows up here.
    EXPECT_EQ(summary(),
              (std::vector<std::string>{
                  "",
                  "Errors:",
                  "2 invalid airline codes, see output/errors/InvalidAirlineCodes.txt",
                  "1 invalid model code, see output/errors/InvalidAircraftCodes.txt",
                  "2 code fixes, see output/errors/Fixes.txt",
                  "2 invalid aircraft.cfg files, see output/errors/InvalidAircraftCfgFiles.txt",
                  "1 incomplete [fltsim.x] sections, see output/errors/IncompleFltsimSections.txt",
                  "",
                  "Information:",
                  "2 empty aircraft.cfg files, see output/info/AircraftCfgWithNoFltsimSection.txt",
                  "2 liveries updated with real live data from dbase, see output/info/AirlineModelConversions.txt",
                  "2 liveries skipped on priority, see output/info/LiveriesSkippedOnPriority.txt",
              }));
}

TEST_F(ScanReportFilesTest, SingularSummaries)
{
    gf_reportInvalidAirline("QQQ", "b/aircraft.cfg", "[fltsim.1]");
    g_skippedOnPriorityLines = {"DLH A320 \"a\""};
    gf_writeScanReports();
    const auto lines = summary();
    // The search is for a whole line, so a line with further text before or after it would not
    // count.
    EXPECT_NE(
        std::find(lines.begin(), lines.end(), "1 invalid airline code, see output/errors/InvalidAirlineCodes.txt"),
        lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "1 liverie skipped on priority, see output/info/LiveriesSkippedOnPriority.txt"),
              lines.end());
}

TEST_F(ScanReportFilesTest, PreviousReportsAreDeletedAndAUserFileKeepsTheFolder)
{
    const std::vector<fs::path> previous = {
        g_noFltsimSectionFile(), g_liveriesSkippedOnPriorityFile(), g_liveriesScannedFile(),
        g_inlineRegcodesFile(),  g_invalidAirlineCodesFile(),       g_invalidAircraftCodesFile(),
        g_fixesReportFile(),     g_invalidAircraftCfgFilesFile(),   g_incompleteFltsimSectionsFile(),
    };
    for (const fs::path& path : previous) {
        ztest::writeFile(path, "old\n");
    }
    // Kept apart from the list above because the deletion must leave this report in place, as
    // checked below.
    ztest::writeFile(g_airlineModelConversionsFile(), "old\n");
    // The errors folder cannot be removed while this file is in it, and that is the one problem
    // the log reports.
    ztest::writeFile(g_outputErrorsDir() / "mine.txt", "user\n");
    gf_deleteScanReports();
    for (const fs::path& path : previous) {
        EXPECT_FALSE(fs::exists(path)) << path;
    }
    EXPECT_TRUE(fs::exists(g_airlineModelConversionsFile()));
    const auto lines = logLines();
    // An assertion, not an expectation, because the next line reads the first element.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("problems with removing previous files: ")) << lines[0];

    // The scan goes on and writes its reports into the folder that stayed.
    gf_reportInvalidCfg("a contains");
    gf_writeScanReports();
    EXPECT_EQ(ztest::readLines(g_invalidAircraftCfgFilesFile()), std::vector<std::string>{"a contains"});
    EXPECT_TRUE(fs::exists(g_outputErrorsDir() / "mine.txt"));
}

TEST_F(ScanReportFilesTest, AFolderThatCannotBeMadeEndsTheWritingQuietly)
{
    fs::remove_all(g_outputDir());
    // A plain file in the place of the output folder makes it impossible to create any folder
    // below it.
    ztest::writeFile(g_outputDir(), "a file where the folder goes\n");
    gf_reportInvalidAirline("QQQ", "b/aircraft.cfg", "[fltsim.1]");
    g_conversionLines = {"conv"};
    gf_writeScanReports();
    // Writing stops right after the heading: neither the count of airline codes nor the
    // information part follows, and so the conversions are not written either.
    EXPECT_EQ(summary(), (std::vector<std::string>{"", "Errors:"}));
    EXPECT_FALSE(fs::exists(g_airlineModelConversionsFile()));
}

TEST_F(ScanReportFilesTest, ClearingEmptiesCollectorsAndTitleSets)
{
    gf_reportInvalidAirline("QQQ", "b", "x");
    gf_reportInvalidModel("Q", "b");
    gf_reportFix("f");
    gf_reportInvalidCfg("c");
    gf_reportIncompleteSection("s");
    gf_reportNoFltsimSection("n");
    g_conversionLines = {"c"};
    g_skippedOnPriorityLines = {"p"};
    g_dontUseTitles = {"t"};
    // The livery is not used afterwards; it is made for its entry in the scanned titles, so that
    // clearing them has something to remove.
    const LiveryData registered(1, "DLH", "A320", false, "T", "", true);
    gf_clearScanReports();
    // This helper goes through all eight collectors, so one check covers them.
    EXPECT_TRUE(scantest::reportLines().empty());
    EXPECT_TRUE(g_dontUseTitles.empty());
    EXPECT_TRUE(g_scannedTitles.empty());
}

TEST_F(ScanReportFilesTest, AFailedWriteIsLoggedAndTheOldFileStays)
{
    ztest::writeFile(g_noFltsimSectionFile(), "old\n");
    gf_reportNoFltsimSection("z/aircraft.cfg");
    // With 0 the very first write fails. The setting is global, so it is taken back with -1
    // straight after the call; otherwise later writes would fail as well.
    gf_failFileWritesAfterForTest(0);  // a full disk
    gf_writeScanReports();
    gf_failFileWritesAfterForTest(-1);
    EXPECT_EQ(ztest::readFile(g_noFltsimSectionFile()), "old\n");
    const auto lines = summary();
    ASSERT_GE(lines.size(), 6u);
    EXPECT_TRUE(lines[4].starts_with("===> could not write output/info/AircraftCfgWithNoFltsimSection.txt: "))
        << lines[4];
    EXPECT_EQ(lines[5], "1 empty aircraft.cfg files, see output/info/AircraftCfgWithNoFltsimSection.txt");
}
