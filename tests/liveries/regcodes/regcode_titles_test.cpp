// Registration-code titles from the three sources in their order, the in-line
// clashes, the registration-code file and the offline files, with the report
// files they write.

#include "liveries/index/livery_tables_fixture.h"
#include "liveries/scan_fixture.h"

#include "liveries/regcodes/dont_use_title_reading.h"
#include "liveries/regcodes/inline_regcodes.h"
#include "liveries/regcodes/regcode_report.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace livtest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
namespace fs = std::filesystem;

namespace {

// Feeds registration codes to the code under test from up to three places, namely the liveries
// themselves, a file fetched from a test server and text files in a local folder. It then compares
// the table of codes and titles, the special and don't-use titles, the report files and the log.
// Where codes are mapped, the livery index is built first, because a title that no livery has gets
// no codes. Tables and log are shared state, so a test that runs many cases clears both before
// each one.
class RegcodeTitlesTest : public LiveryTablesTest {
protected:
    // The index of the given liveries, then the three sources as the processing runs them.
    static void buildIndex(std::initializer_list<Livery> liveries)
    {
        setLiveries(liveries);
        gf_buildLiveryIndex();
    }
    // The in-line codes have to be in the table before the files are read, so that the fetched
    // file and after it the offline folder can replace them. Both steps need the index of
    // buildIndex.
    static void readAllSources()
    {
        gf_collectInlineRegcodes();
        gf_readRegcodeTitles();
    }
    static std::vector<std::string> report() { return ztest::readLines(g_offlineRegcodesFile()); }
};

TEST_F(RegcodeTitlesTest, ALaterSourceReplacesAnEarlierMapping)
{
    buildIndex({{"AAL", "B738", "In-line 738", "N1AA"}, {"AAL", "B738", "File 738", ""},
                {"AAL", "B738", "Offline 738", ""}});
    serveRegcodes(regcodeFile({{"File 738", {"N1AA", "N2AA"}, ""}}));
    writeOfflineFile("mine.txt", "Offline 738;N1AA\n");
    readAllSources();

    EXPECT_THAT(regcodeLines(), ElementsAre("N1AA Offline 738", "N2AA File 738"));
    EXPECT_THAT(specialTitles(), ElementsAre("Offline 738")) << "a line of one registration is special";
    EXPECT_THAT(report(), ElementsAre("1 new regcode added from on-line AIG-regcodes data, 1 regcode replaced",
                                      "Processing files in input/my_regcodes",
                                      "   regcode N1AA for \"Offline 738\", instead of the same for \"File 738\"",
                                      "input/my_regcodes/mine.txt: 0 new regcodes added, 1 regcode replaced, "
                                      "1 regcode defined as special"));
    EXPECT_TRUE(logHas("Offline regcode files processed, results can be found in \"output/info/OfflineRegcodes.txt\""));
    EXPECT_TRUE(logHas("1 special liveries"));
    EXPECT_FALSE(fs::exists(g_regcodesTempFile())) << "the downloaded file is deleted after use";
    EXPECT_FALSE(fs::exists(g_inlineRegcodesFile())) << "no clash";
}

TEST_F(RegcodeTitlesTest, TheFirstLiveryKeepsAnInLineCodeThatAnotherClaims)
{
    // The two pairs differ in one point. N5XY is claimed by two different titles, which is a
    // clash, while G-EUUA is claimed twice by the same title under two airlines, which leads to
    // the same mapping and is none.
    buildIndex({{"AAL", "B738", "First 738", "N5XY"}, {"AAL", "B738", "Second 738", "N5XY"},
                {"BAW", "A320", "Shared A320", "G-EUUA"}, {"SHT", "A320", "Shared A320", "G-EUUA"},
                {"BAW", "A320", "Own A320", ""}});
    gf_collectInlineRegcodes();

    EXPECT_THAT(regcodeLines(), ElementsAre("G-EUUA Shared A320", "N5XY First 738"));
    std::vector<std::string> atcIds;
    for (const LiveryData& l : g_scannedLiveries) {
        atcIds.push_back(l.atcId);
    }
    // The codes stand in the order of the liveries. Only the second entry was cleared; the last is
    // empty because that livery came without a code.
    EXPECT_THAT(atcIds, ElementsAre("N5XY", "", "G-EUUA", "G-EUUA", "")) << "the second claim is cleared";
    EXPECT_THAT(ztest::readLines(g_inlineRegcodesFile()),
                ElementsAre("[AAL B738] N5XY \"Second 738\" => in use by \"First 738\""));
    EXPECT_TRUE(logHas("===> 1 in-line regcode clashes, see \"output/errors/InlineRegcodes.txt\""));
}

TEST_F(RegcodeTitlesTest, OfflineLines)
{
    struct Case {
        std::string line;
        std::vector<std::string> regcodes;  // "REG title", sorted
        // Counts registrations, not titles: the line "Some Title;N1,N2;#" gives 2 although it
        // names one title.
        int special;
        std::vector<std::string> report;  // between the heading and the file's summary
        std::string summary;              // after "input/my_regcodes/a.txt: "
        bool dontUse;                     // the line names a don't-use title
        bool warned;                      // a wrong-format warning in the log
    };
    // Thirteen characters, one more than is accepted. Its case pairs it with the twelve of
    // ABCDEFGHIJKL, which are taken, so one bad code does not spoil the rest of its line.
    const std::string longReg = "ABCDEFGHIJKLM";
    // The number of fields decides. One field is a don't-use title if it has more than eight
    // characters, so 12345678 is ignored and 123456789 is taken. Two fields map codes to a title.
    // A third field of # makes the codes special, an empty one changes nothing, and any other
    // text, such as x, drops the line without a warning. Four fields bring the wrong-format
    // warning. Titles must match in case, so "some title" finds nothing.
    const Case cases[] = {
        {"Some Title;N1", {"N1 Some Title"}, 1, {}, "1 new regcode added, 1 regcode defined as special", false, false},
        {"Some Title;N1, N2", {"N1 Some Title", "N2 Some Title"}, 0, {}, "2 new regcodes added", false, false},
        {"Some Title;N1,N2;#", {"N1 Some Title", "N2 Some Title"}, 2, {},
         "2 new regcodes added, 2 regcodes defined as special", false, false},
        {" Some Title ; N1 ;\r", {"N1 Some Title"}, 1, {}, "1 new regcode added, 1 regcode defined as special", false,
         false},
        {"Some Title;N1;x", {}, 0, {}, "0 new regcodes added", false, false},
        {"a;b;c;d", {}, 0, {"===> input/my_regcodes/a.txt wrong format: a;b;c;d"}, "0 new regcodes added", false, true},
        {"Some Title;ABCDEFGHIJKL," + longReg, {"ABCDEFGHIJKL Some Title"}, 0,
         {"===> wrong regcode length \"" + longReg + "\" in input/my_regcodes/a.txt"}, "1 new regcode added", false,
         false},
        {"Unknown Title;N1", {}, 0, {}, "0 new regcodes added", false, false},
        {"some title;N1", {}, 0, {}, "0 new regcodes added", false, false},
        {"12345678", {}, 0, {}, "0 new regcodes added", false, false},
        {"123456789", {}, 0, {}, "0 new regcodes added", true, false},
        {"Some Title", {}, 0, {}, "0 new regcodes added", true, false},
        {"", {}, 0, {}, "0 new regcodes added", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Without this, N1 would still be mapped from the case before and would no longer count as
        // new.
        clearTables();
        restartLog();
        buildIndex({{"DLH", "A320", "Some Title", ""}});
        writeOfflineFile("a.txt", c.line + "\n");

        // Both steps read the same a.txt: this one picks out the lines without codes, the next one
        // those with codes.
        gf_readDontUseTitles();
        gf_readRegcodeTitles();

        EXPECT_EQ(regcodeLines(), c.regcodes);
        EXPECT_EQ(static_cast<int>(g_specialLiveryTitles.size()), c.special);
        // No registration-code file is served here, so the report starts with the heading of the
        // offline folder and has no line for on-line data.
        std::vector<std::string> expected = {"Processing files in input/my_regcodes"};
        expected.insert(expected.end(), c.report.begin(), c.report.end());
        expected.push_back("input/my_regcodes/a.txt: " + c.summary);
        EXPECT_EQ(report(), expected);
        EXPECT_EQ(g_dontUseTitles.size(), c.dontUse ? 1u : 0u);
        EXPECT_TRUE(logHas(c.dontUse ? "1 don't use title read from files in input/my_regcodes"
                                     : "0 don't use titles read from files in input/my_regcodes"));
        // Comparing with the flag also checks the other direction: a line that is merely skipped
        // must not be logged as wrongly formatted.
        EXPECT_EQ(logHas("===> input/my_regcodes/a.txt wrong format: " + c.line), c.warned);
    }
}

TEST_F(RegcodeTitlesTest, OfflineFilesAreReadInNameOrderInTheEncodingsOfWindowsEditors)
{
    // The literal is split after \x9C because a hex escape takes in all hex digits that follow,
    // and the b and e of "ber" are such digits.
    buildIndex({{"DLH", "A320", "Lufthansa \xC3\x9C" "ber A320", ""}, {"DLH", "A321", "Lufthansa A321", ""}});
    const std::string ueber = "Lufthansa \xC3\x9C" "ber A320";
    // Listed in any order by the folder; read as A.TXT, b.txt, c.Txt.
    writeOfflineFile("c.Txt", scantest::encodedCfg(ueber + ";D-AIZZ\n", scantest::CfgEncoding::utf16Be));
    // The order shows in the result. A.TXT gives both D-AIZZ and D-AISA to the A321, b.txt takes
    // D-AISA over and adds D-AISB, and c.Txt takes D-AIZZ over. Read in another order, the files
    // would give other counts of new and replaced codes.
    writeOfflineFile("A.TXT", scantest::encodedCfg("Lufthansa A321;D-AIZZ,D-AISA\n", scantest::CfgEncoding::utf16Le));
    writeOfflineFile("b.txt", scantest::encodedCfg(ueber + ";D-AISA,D-AISB\n", scantest::CfgEncoding::utf8Bom));
    writeOfflineFile("notes.md", "Lufthansa A321;D-AIQQ\n");
    // A folder must be passed over even if its name ends in .txt. The notes.md above is left out
    // for its extension; if it were read, D-AIQQ would show up in the table.
    fs::create_directories(g_myRegcodesDir() / "old.txt");
    gf_readRegcodeTitles();

    EXPECT_THAT(regcodeLines(), ElementsAre("D-AISA " + ueber, "D-AISB " + ueber, "D-AIZZ " + ueber));
    // The lines on single replacements come before the summary of the file that caused them, and
    // titles are written as UTF-8 whatever the encoding of the file.
    EXPECT_THAT(report(), ElementsAre("Processing files in input/my_regcodes",
                                      "input/my_regcodes/A.TXT: 2 new regcodes added",
                                      "   regcode D-AISA for \"" + ueber + "\", instead of the same for \"Lufthansa A321\"",
                                      "input/my_regcodes/b.txt: 1 new regcode added, 1 regcode replaced",
                                      "   regcode D-AIZZ for \"" + ueber + "\", instead of the same for \"Lufthansa A321\"",
                                      "input/my_regcodes/c.Txt: 0 new regcodes added, 1 regcode replaced, "
                                      "1 regcode defined as special"));
}

TEST_F(RegcodeTitlesTest, TheRegistrationCodeFile)
{
    buildIndex({{"DLH", "A320", "Lufthansa A320", ""}, {"DLH", "A321", "Lufthansa A321", ""}});
    const std::string thirteen = "=" + std::string(13, 'Q');
    // The third value marks a title as special: "yes" does, "0" does not. "Not Installed" is in no
    // livery, so D-AIXX is dropped, and a title without codes adds no mapping.
    serveRegcodes(regcodeFile({
        {"Lufthansa A320", {"D-AIPA", "D-AIPB", thirteen, "D-AIPA"}, "yes"},
        {"Lufthansa A321", {"D-AISA"}, "0"},
        {"Not Installed", {"D-AIXX"}, "1"},
        {"Never Use This Title", {}, ""},
    }));
    gf_readRegcodeTitles();

    EXPECT_THAT(regcodeLines(), ElementsAre("D-AIPA Lufthansa A320", "D-AIPB Lufthansa A320", "D-AISA Lufthansa A321"));
    // The special titles hold one entry for each accepted registration, here D-AIPA, D-AIPB and
    // D-AIPA again. With D-AISA that makes the 4 codes counted as new, though the table holds only
    // three.
    EXPECT_THAT(specialTitles(), ElementsAre("Lufthansa A320", "Lufthansa A320", "Lufthansa A320"));
    // The 13-character item is passed over without a word; the repeated mapping counts twice.
    EXPECT_THAT(report(), ElementsAre("4 new regcodes added from on-line AIG-regcodes data, "
                                      "3 regcodes defined as special"));
    EXPECT_FALSE(fs::exists(g_regcodesTempFile()));
}

TEST_F(RegcodeTitlesTest, AFileThatIsNoXmlOrADownloadThatFailsLeavesOnlyTheirTrace)
{
    buildIndex({{"DLH", "A320", "Lufthansa A320", ""}});
    // The text breaks off inside an attribute, so the download succeeds and the parsing fails.
    serveRegcodes("<AIG-regcodes><livery title=");
    gf_readRegcodeTitles();
    EXPECT_THAT(report(), ElementsAre("===>  Failed to load AIG-regcodes file"));
    EXPECT_FALSE(fs::exists(g_regcodesTempFile()));

    // No offline file and no archive on the server: the old report goes and none comes.
    fs::remove_all(serverRoot() / "aig");
    // The log starts anew so that the messages checked below can only come from the second run.
    restartLog();
    gf_readRegcodeTitles();
    EXPECT_TRUE(logHas("===> downloading AIG-regcodes failed?"));
    EXPECT_TRUE(logHas("===> reading AIG-regcodes failed?"));
    EXPECT_FALSE(fs::exists(g_offlineRegcodesFile()));
    EXPECT_THAT(g_regcodeTitles, IsEmpty());

    // A folder holding only other files is still reported on.
    writeOfflineFile("readme.md", "x");
    // The server still has nothing. The heading is written because the folder exists, and no
    // summary follows because readme.md is not read.
    gf_readRegcodeTitles();
    EXPECT_THAT(report(), ElementsAre("Processing files in input/my_regcodes"));
}

TEST_F(RegcodeTitlesTest, DontUseTitlesFromBothFiles)
{
    // Only titles without codes qualify, so "Has Codes" is out, and so is the empty title. "Also
    // Never" is taken in spite of its special mark. The repeated title is stored once and logged,
    // which leaves the 2 titles of the count.
    serveRegcodes(regcodeFile({
        {"Never Use This", {}, ""},
        {"Never Use This", {}, ""},
        {"Also Never", {}, "1"},
        {"Has Codes", {"D-AIPA"}, ""},
        {"", {}, ""},
    }));
    // Five characters make "short" too short. "T One" has codes, so its repetition gets the
    // warning for ordinary titles. "Never Use This" is known from the fetched file already, so the
    // folder adds just 1 title.
    writeOfflineFile("a.txt", "A title longer than eight\nA title longer than eight\nshort\nT One;N1\nT One;N2\n"
                              "Never Use This\n");
    writeOfflineFile("b.txt", "A title longer than eight\n");
    gf_readDontUseTitles();

    EXPECT_THAT(sorted(g_dontUseTitles), ElementsAre("A title longer than eight", "Also Never", "Never Use This"));
    EXPECT_TRUE(logHas("===> don't use title \"Never Use This\" not unique in AIG-regcodes"));
    EXPECT_TRUE(logHas("2 don't use titles read"));
    EXPECT_TRUE(logHas("===> don't use title \"A title longer than eight\" not unique in file input/my_regcodes/a.txt"));
    EXPECT_TRUE(logHas("===> title \"T One\" not unique in file input/my_regcodes/a.txt"));
    EXPECT_EQ(logCount("===> don't use title \"A title longer than eight\" not unique in file input/my_regcodes/b.txt"),
              0) << "each file has a set of its own";
    EXPECT_TRUE(logHas("1 don't use title read from files in input/my_regcodes"));
    EXPECT_FALSE(fs::exists(g_regcodesTempFile()));
}

}  // namespace
