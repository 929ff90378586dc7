/*
 * Reads small fixes files and checks which entries reach the type fixes and the PVT and GOV sets,
 * and which are refused with a log line. The fixture puts a few known types and airline codes in
 * place, since a fix is judged against them. Each reading test writes its file first, calls
 * gf_readFixes and then looks at its result or its exception. The last test checks the built-in
 * table of stock folder names and reads no file.
 */
#include "liveries/type_fixes.h"

#include "dbase_fixture.h"
#include "foundation/exceptions.h"
#include "liveries/aircraft_dbase.h"
#include "liveries/stock_aircraft_types.h"

#include <gtest/gtest.h>

using dbtest::DbaseTest;

class TypeFixesTest : public DbaseTest {
protected:
    void SetUp() override
    {
        DbaseTest::SetUp();
        g_knownTypes = {"B738", "A20N", "B77L"};
        // DLH and KLM are here so that the PVT and GOV sections each have one code that is refused
        // for being an airline.
        g_icaoAirlines = {"DLH", "KLM", "PVT", "ZZZ"};
    }
};

TEST_F(TypeFixesTest, FixesAreCheckedAgainstTheDataBase)
{
    // The three sections stand side by side without a common root element, so the reader has to
    // accept more than one top-level element.
    ztest::writeFile(g_fixesFile(),
                     "<?xml version=\"1.0\"?>\n"
                     "<fixes>\n"
                     "  <fix wrong=\"B38M\" correct=\"B738\"/>\n"
                     "  <fix wrong=\"B38M\" correct=\"A20N\"/>\n"   // repeated wrong: first stays
                     "  <fix wrong=\"A32N\" correct=\"A20N\"/>\n"
                     "  <fix wrong=\"B77F\" correct=\"B77X\"/>\n"   // not a known type
                     "  <fix wrong=\"B77G\"/>\n"                    // no correct type
                     "  <other wrong=\"AAAA\" correct=\"B738\"/>\n"
                     "</fixes>\n"
                     "<PVT_fixes><fix wrong=\"PRV\"/><fix wrong=\"DLH\"/><fix wrong=\"PRV\"/><fix/></PVT_fixes>\n"
                     "<GOV_fixes><fix wrong=\"GOV\"/><fix wrong=\"KLM\"/></GOV_fixes>\n");
    EXPECT_TRUE(gf_readFixes());
    // Of the five fixes two remain. The element named "other" adds nothing, and it leaves no log
    // line either.
    EXPECT_EQ(g_typeFixes, (std::unordered_map<std::string, std::string>{{"B38M", "B738"}, {"A32N", "A20N"}}));
    // A fix without "wrong" adds the empty code.
    EXPECT_EQ(g_pvtFixes, (std::set<std::string, std::less<>>{"", "PRV"}));
    EXPECT_EQ(g_govFixes, (std::set<std::string, std::less<>>{"GOV"}));

    const auto lines = logLines();
    // The whole log is compared, so the order counts as well: refusals come in file order and the
    // "read" line comes last. The missing correct type of B77G shows as nothing after the arrow.
    const std::vector<std::string> expected = {
        "===> wrong part of fix: B38M, already exists, skipped",
        "===> wrong fix B77F->B77X, the latter is not a valid model",
        "===> wrong fix B77G->, the latter is not a valid model",
        "===> PVT fix DLH is an ICAO airline code? ",
        "===> wrong: PRV, already exists, skipped",
        "===> GOV fix KLM is an ICAO airline code? ",
        "\"input/fixes.xml\" read",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(TypeFixesTest, MissingSectionsGiveFalseAndAMissingFileError3)
{
    ztest::writeFile(g_fixesFile(), "<fixes><fix wrong=\"B38M\" correct=\"B738\"/></fixes>");
    // The result is false because the PVT and GOV sections are missing, yet the one valid fix has
    // been stored.
    EXPECT_FALSE(gf_readFixes());
    EXPECT_EQ(g_typeFixes.size(), 1u);

    // The empty text means that no file is written at all. The other text is broken XML, because
    // its fix element is not closed. Both end in the same error.
    for (const std::string content : {"", "<fixes><fix wrong=\"B38M\"></fixes>"}) {
        std::filesystem::remove(g_fixesFile());
        if (!content.empty()) {
            ztest::writeFile(g_fixesFile(), content);
        }
        try {
            gf_readFixes();
            ADD_FAILURE() << content;
        } catch (const zvk::UserErrorException& e) {
            // The path is put together by std::filesystem, so the expected text has the separator
            // of the platform.
            EXPECT_EQ(std::string(e.what()),
                      "3: " + (std::filesystem::path("input") / "fixes.xml").string() +
                          " (or sections of it) not found?");
        }
    }
}

TEST_F(TypeFixesTest, StockFolderNamesAreMatchedExactly)
{
    EXPECT_EQ(g_stockAircraftTypes.size(), 30u);
    EXPECT_EQ(g_stockAircraftTypes.at("Asobo_A320_NEO"), "A20N");
    EXPECT_EQ(g_stockAircraftTypes.at("Asobo_B787_10"), "B78X");
    EXPECT_EQ(g_stockAircraftTypes.at("Asobo_Icon"), "A5");
    EXPECT_FALSE(g_stockAircraftTypes.contains("asobo_a320_neo"));
}
