/*
 * Saves the scanned liveries as XML and reads them back, through the global g_scannedLiveries:
 * writing takes its content, reading replaces it. Tests clear or refill the list between the two
 * steps, so that what they compare can only come from the file. They cover the round trip, a write
 * that fails, an empty list, odd attribute values and the numbered user errors of a file that
 * cannot be used.
 */
#include "liveries/scan/liveries_file.h"

#include "foundation/exceptions.h"
#include "foundation/files/file_replace.h"
#include "foundation/program_paths.h"
#include "scan_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>

using scantest::describeAll;
using scantest::ScanTest;

class LiveriesFileTest : public ScanTest {
protected:
    void SetUp() override
    {
        ScanTest::SetUp();
        std::filesystem::create_directories(g_outputDir());
    }

    // The user error's message from reading the file, "" when it reads.
    static std::string readError()
    {
        // Only user errors are turned into text; another exception leaves the function and fails
        // the test.
        try {
            gf_readLiveriesXml();
        } catch (const zvk::UserErrorException& e) {
            return e.what();
        }
        return {};
    }
};

TEST_F(LiveriesFileTest, WrittenLiveriesReadBackWithPriorityZero)
{
    // The priorities 1 and 3 are not written to the file, which is why both liveries come back
    // with 0.
    g_scannedLiveries = {
        {1, "DLH", "A320", false, "DLH A320 Test", "D-AIPA", false},
        {3, "FDX", "B763", true, "FDX \"cargo\" & <more", "", false},
    };
    gf_writeLiveriesXml();
    EXPECT_TRUE(logHas("2 liveries in output/LiveriesScanned.xml"));

    const std::string text = ztest::readFile(g_liveriesScannedFile());
    EXPECT_NE(text.find("<meta>"), std::string::npos);
    // The cargo attribute is left out for a passenger livery, while an empty atcid is still
    // written.
    EXPECT_NE(text.find("<liv airl=\"DLH\" type=\"A320\" title=\"DLH A320 Test\" atcid=\"D-AIPA\" />"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("<liv airl=\"FDX\" type=\"B763\" cargo=\"true\" title=\"FDX &quot;cargo&quot; &amp; &lt;more\" "
                        "atcid=\"\" />"),
              std::string::npos)
        << text;

    g_scannedLiveries.clear();
    EXPECT_EQ(readError(), "");
    EXPECT_EQ(describeAll(g_scannedLiveries), (std::vector<std::string>{"DLH|A320|DLH A320 Test|D-AIPA|pax|0",
                                                                        "FDX|B763|FDX \"cargo\" & <more||cargo|0"}));
    EXPECT_TRUE(logHas("No scan done, 2 liveries read from output/LiveriesScanned.xml"));
}

TEST_F(LiveriesFileTest, AFullDiskLeavesTheLastScanWholeAndSaysSo)
{
    g_scannedLiveries = {{1, "DLH", "A320", false, "DLH A320 Test", "D-AIPA", false}};
    gf_writeLiveriesXml();
    const std::string lastScan = ztest::readFile(g_liveriesScannedFile());

    // The second limit lets 200 bytes through, which 400 liveries far exceed, so the write breaks
    // off inside the file.
    for (const std::int64_t writtenBytes : {std::int64_t{0}, std::int64_t{200}}) {
        SCOPED_TRACE(writtenBytes);
        // Lines logged from here on belong to this round; lines[logged] is the first of them.
        const std::size_t logged = logLines().size();
        g_scannedLiveries.assign(400, LiveryData(2, "KLM", "B738", false, "KLM B738 many", "PH-BXA", false));
        gf_failFileWritesAfterForTest(writtenBytes);  // the disk fills at the start or part way
        gf_writeLiveriesXml();
        // The limit outlasts the call it was set for, so it is lifted before anything else can
        // write.
        gf_failFileWritesAfterForTest(-1);
        EXPECT_EQ(ztest::readFile(g_liveriesScannedFile()), lastScan);
        const std::vector<std::string> lines = logLines();
        ASSERT_GE(lines.size(), logged + 1);
        EXPECT_EQ(lines[logged], "could not save to \"output/LiveriesScanned.xml\"");
        for (std::size_t i = logged; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].find("liveries in"), std::string::npos) << "no count of liveries not saved: " << lines[i];
        }
        EXPECT_EQ(readError(), "");
        EXPECT_EQ(describeAll(g_scannedLiveries), std::vector<std::string>{"DLH|A320|DLH A320 Test|D-AIPA|pax|0"});
    }
}

TEST_F(LiveriesFileTest, AnEmptyListWritesNothing)
{
    gf_writeLiveriesXml();
    EXPECT_FALSE(std::filesystem::exists(g_liveriesScannedFile()));
    EXPECT_TRUE(logLines().empty());
}

TEST_F(LiveriesFileTest, ValuesAreTakenAsWritten)
{
    // Attributes are not checked or tidied: "yes" and "1" mean cargo and "false" does not, dlh
    // stays in lower case, " b " keeps its blanks, and a missing attribute reads as empty.
    // Elements not called liv are passed over, so four liveries come from five elements.
    ztest::writeFile(g_liveriesScannedFile(),
                     "<?xml version=\"1.0\"?>\n"
                     "<meta><info name=\"version\" value=\"10.4.3\"/><info name=\"date\" value=\"x\"/></meta>\n"
                     "<liveries>\n"
                     "  <liv airl=\"DLH\" type=\"A320\" cargo=\"yes\" title=\"a\" atcid=\"D-AIPA\"/>\n"
                     "  <liv airl=\"dlh\" type=\"A3\" cargo=\"false\" title=\" b \"/>\n"
                     "  <other airl=\"KLM\"/>\n"
                     "  <liv airl=\"EWG\" type=\"A320\"/>\n"
                     "  <liv cargo=\"1\"/>\n"
                     "</liveries>\n");
    EXPECT_EQ(readError(), "");
    EXPECT_EQ(describeAll(g_scannedLiveries),
              (std::vector<std::string>{"DLH|A320|a|D-AIPA|cargo|0", "dlh|A3| b ||pax|0", "EWG|A320|||pax|0",
                                        "||||cargo|0"}));
    EXPECT_TRUE(logHas("===> meta data incorrect?"));  // the author is missing: a warning only
}

TEST_F(LiveriesFileTest, ReadErrors)
{
    struct Case {
        const char* what;
        std::string content;  // none: no file
        std::string error;
    };
    // A file that cannot be parsed gives the same error 51 as a missing one. 52 means there is no
    // liveries element, 53 that it holds no liv; the element name must match exactly, so livery
    // does not count.
    const std::vector<Case> cases = {
        {"no file", "", "51: File output/LiveriesScanned.xml not found"},
        {"not XML", "<liveries><liv airl=\"DLH\"></liveries>", "51: File output/LiveriesScanned.xml not found"},
        {"no liveries element", "<meta/><livery><liv airl=\"DLH\"/></livery>",
         "52: output/LiveriesScanned.xml does not contain a <liveries> section"},
        {"no liv in it", "<liveries><livery airl=\"DLH\"/></liveries>",
         "53: output/LiveriesScanned.xml does not contain liveries"},
        {"an empty liveries element", "<liveries/>", "53: output/LiveriesScanned.xml does not contain liveries"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(g_liveriesScannedFile());
        if (!c.content.empty()) {
            ztest::writeFile(g_liveriesScannedFile(), c.content);
        }
        // An old livery in the list shows that a failed reading empties it instead of leaving
        // earlier data behind.
        g_scannedLiveries = {{1, "OLD", "A320", false, "old", "", false}};
        EXPECT_EQ(readError(), c.error) << c.what;
        EXPECT_TRUE(g_scannedLiveries.empty()) << c.what;
    }
}
