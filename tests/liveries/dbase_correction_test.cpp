/*
 * Puts registration records into g_regcodeTable by hand, runs gf_applyDbaseToLivery on one livery
 * at a time, and compares the changed livery and the lines added to g_conversionLines with what
 * each case expects. Both tables are globals, so the cases share the records, while the lines
 * start afresh for each.
 */
#include "liveries/scan/dbase_correction.h"

#include "scan_fixture.h"

#include <gtest/gtest.h>

using scantest::ScanTest;

class DbaseCorrectionTest : public ScanTest {};

TEST_F(DbaseCorrectionTest, TheDataBaseRecordOfTheRegistrationWins)
{
    g_regcodeTable = {
        {"N123AB", {"XYZ", "B763", "ABC", true}},
        {"D-ABCD", {"DLH", "A320", "", false}},  // no operator: the airline counts
        {"G-EMPT", {"", "", "", true}},          // neither airline nor type
        {"HB-JXA", {"EZS", "A320", "", false}},  // found through the variant HB-JXA
    };
    struct Case {
        LiveryData livery;
        std::string after;
        std::vector<std::string> lines;
    };
    // The title is padded to 80 characters in a conversion line, so "T" is followed by 79 blanks
    // before the registration.
    const std::string t = fmt::format("{:80}", "T");
    // A line is expected only for a value that changes, in the order cargo, airline, model. In the
    // first case the livery already has the record's airline XYZ and still ends as ABC, because a
    // filled operator goes before the airline.
    const std::vector<Case> cases = {
        {{1, "XYZ", "B762", false, "T", "N123AB", false},
         "ABC|B763|T|N123AB|cargo|1",
         {t + " N123AB cargo false => true", t + " N123AB airl XYZ => ABC", t + " N123AB model B762 => B763"}},
        {{1, "DLH", "A320", true, "T", "D-ABCD", false},
         "DLH|A320|T|D-ABCD|pax|1",
         {t + " D-ABCD cargo true => false"}},
        {{1, "PVT", "A320", false, "T", "D-ABCD", false}, "DLH|A320|T|D-ABCD|pax|1", {t + " D-ABCD airl PVT => DLH"}},
        {{1, "DLH", "B738", false, "T", "G-EMPT", false},
         "DLH|B738|T|G-EMPT|cargo|1",
         {t + " G-EMPT cargo false => true"}},
        {{1, "SWR", "A20N", false, "T", "HBJXA", false},
         "EZS|A320|T|HBJXA|pax|1",
         {t + " HBJXA airl SWR => EZS", t + " HBJXA model A20N => A320"}},
        {{1, "DLH", "B738", false, "T", "D-QQQQ", false}, "DLH|B738|T|D-QQQQ|pax|1", {}},
        {{1, "DLH", "B738", false, "T", "", false}, "DLH|B738|T||pax|1", {}},
    };
    for (const Case& c : cases) {
        g_conversionLines.clear();
        LiveryData livery = c.livery;
        gf_applyDbaseToLivery(livery);
        EXPECT_EQ(scantest::describe(livery), c.after) << c.livery.atcId;
        EXPECT_EQ(g_conversionLines, c.lines) << c.livery.atcId;
    }
}
