/*
 * Checks the rules that look at a whole aircraft.cfg: whether its fltsim sections are numbered
 * properly, and which aircraft model it belongs to, taken from its lines or, for IVAO packages,
 * from its path. Each case gives the input, the expected result and the exact scan reports. The
 * reports pile up in shared state, so each loop clears them before a case; otherwise a case would
 * also see the reports of those before it.
 */
#include "liveries/scan/cfg_model.h"

#include "liveries/scan/fltsim_numbering.h"
#include "scan_fixture.h"

#include <gtest/gtest.h>

using scantest::reportLines;
using scantest::ScanTest;

class FltsimNumberingTest : public ScanTest {};

TEST_F(FltsimNumberingTest, SectionsMustBeNumberedFromZeroEachOnce)
{
    struct Case {
        std::vector<std::string_view> lines;
        bool passes;
        std::vector<std::string> reports;
    };
    const std::string file = "pkg/aircraft.cfg";
    // Sections may come in any order, as 1, 0, 2 shows, but sorted they must run 0, 1, 2 without a
    // gap or repeat. The reported number is the first sorted one that differs from its position:
    // 0, 2 reports 2, 0, 0 reports 0, and a lone 1 reports 1. A file without any fltsim section
    // passes and is only noted.
    const std::vector<Case> cases = {
        {{"[fltsim.1]", "title=a", "[fltsim.0]", "[FltSim.2]"}, true, {}},
        {{"[fltsim.0]", "[fltsim.2]"},
         false,
         {"cfg: pkg/aircraft.cfg contains non-consecutive [fltsim.x] numbers at .x=2"}},
        {{"[fltsim.0]", "[fltsim.0]"},
         false,
         {"cfg: pkg/aircraft.cfg contains non-consecutive [fltsim.x] numbers at .x=0"}},
        {{"[fltsim.1]"}, false, {"cfg: pkg/aircraft.cfg contains non-consecutive [fltsim.x] numbers at .x=1"}},
        {{"[fltsim.0]", "[fltsim.1] // second"},
         false,
         {"cfg: pkg/aircraft.cfg contains a [fltsim.] section without a number"}},
        {{"[fltsim.0]   ", "  [fltsim.1]"}, true, {}},
        {{"[VERSION]", "//[fltsim.0]"}, true, {"nofltsim: pkg/aircraft.cfg"}},
        {{"[fltsim.0]", "[fltsim.99999999999]"}, false, {}},  // logged, not reported
    };
    for (const Case& c : cases) {
        gf_clearScanReports();
        // The check gets only the lines that gf_bracketLines picks out, so the two functions are
        // tested together here.
        EXPECT_EQ(gf_checkFltsimNumbers(gf_bracketLines(c.lines), file), c.passes) << c.lines.back();
        EXPECT_EQ(reportLines(), c.reports) << c.lines.back();
    }
    // This log line is the only trace of the number with eleven digits, whose case fails without a
    // report. Such a number does not fit into a 32-bit integer.
    EXPECT_TRUE(logHas("===> fltsim num [fltsim.99999999999] incorrect"));
}

class CfgModelTest : public ScanTest {};

TEST_F(CfgModelTest, ModelFromTheFirstDesignatorElseTheStockContainer)
{
    struct Case {
        std::string path;
        std::vector<std::string_view> lines;
        std::string model;
        std::vector<std::string> reports;
    };
    // A readable designator decides, and the container is asked only when there is none. B38M is
    // replaced by B738 with a note, while a code that is not accepted gives an empty model and a
    // report in which the code is padded to a fixed width. A file with neither key is reported as
    // incomplete, except below the pmdg and fnx folders, whose names are compared with exact
    // letter case.
    const std::vector<Case> cases = {
        {"a/aircraft.cfg", {"[fltsim.0]", "[General]", "icao_type_designator = \"a320\""}, "A320", {}},
        // The first designator anywhere counts, even before [General]; an unreadable one is passed over.
        {"a/aircraft.cfg",
         {"icao_type_designator = \"B7", "icao_type_designator=B738", "icao_type_designator=A320"},
         "B738",
         {}},
        {"a/aircraft.cfg",
         {"icao_type_designator = B38M"},
         "B738",
         {"fix: Fix: B38M found in a/aircraft.cfg changed into B738"}},
        {"a/aircraft.cfg", {"icao_type_designator = XX99"}, "", {"model: XX99             in a/aircraft.cfg"}},
        {"a/aircraft.cfg", {"base_container = \"..\\Asobo_A320_NEO\""}, "A20N", {}},
        {"a/aircraft.cfg",
         {"base_container = \"..\\Asobo_B747_8i\""},
         "",
         {"model: B748             in a/aircraft.cfg"}},
        {"a/aircraft.cfg",
         {"[fltsim.0]", "title = x"},
         "",
         {"cfg: Line icao_type_designator= is missing in [General] section of a/aircraft.cfg"}},
        {"Community/pmdg-aircraft-77w/aircraft.cfg", {"title = x"}, "", {}},
        {"Community/fnx-aircraft-320/aircraft.cfg", {"title = x"}, "", {}},
        {"Community/PMDG-aircraft-77w/aircraft.cfg",
         {"title = x"},
         "",
         {"cfg: Line icao_type_designator= is missing in [General] section of "
          "Community/PMDG-aircraft-77w/aircraft.cfg"}},
    };
    for (const Case& c : cases) {
        gf_clearScanReports();
        EXPECT_EQ(gf_modelOfCfg(c.path, c.lines), c.model) << c.lines.back();
        EXPECT_EQ(reportLines(), c.reports) << c.lines.back();
    }
    // A too-short container value is met only when no designator exists.
    EXPECT_EQ(gf_modelOfCfg("a/aircraft.cfg",
                            std::vector<std::string_view>{"base_container = ab", "icao_type_designator = B738"}),
              "B738");
    // The same short container value throws as soon as no designator is there to be used first.
    EXPECT_THROW(gf_modelOfCfg("a/aircraft.cfg", std::vector<std::string_view>{"base_container = ab"}),
                 std::out_of_range);
}

TEST_F(CfgModelTest, IvaoModelComesFromTheFolderName)
{
    struct Case {
        std::string path;
        std::string model;
        std::vector<std::string> reports;
    };
    // The model is read from the folder that directly holds the file: IVAO_B738WL loses its prefix
    // and is cut to four characters, giving B738. Both kinds of slash work, and the fixed parts of
    // the path may be in any letter case, but the model keeps its own, so b738 is not recognised.
    // Without the prefix, or with a further folder in between, the model is empty and the report
    // shows only blanks in its place.
    const std::vector<Case> cases = {
        {"C:\\MSFS\\Community\\IVAO_MTL\\SimObjects\\Airplanes\\IVAO_B738WL\\aircraft.cfg", "B738", {}},
        {"/sim/Community/IVAO_MTL/SimObjects/Airplanes/IVAO_A320/aircraft.cfg", "A320", {}},
        {"/sim/Community/IVAO_X-CSL/SimObjects/Airplanes/IVAO_B744/aircraft.cfg", "B744", {}},
        {"/sim/Community/ivao_mtl/simobjects/airplanes/ivao_B762/AIRCRAFT.CFG", "B762", {}},
        {"/sim/Community/IVAO_MTL/SimObjects/Airplanes/IVAO_B38M/aircraft.cfg",
         "B738",
         {"fix: Fix: B38M found in /sim/Community/IVAO_MTL/SimObjects/Airplanes/IVAO_B38M/aircraft.cfg changed "
          "into B738"}},
        {"/sim/Community/IVAO_MTL/SimObjects/Airplanes/IVAO_b738/aircraft.cfg",
         "",  // case kept: unknown
         {"model: b738             in /sim/Community/IVAO_MTL/SimObjects/Airplanes/IVAO_b738/aircraft.cfg"}},
        {"/sim/Community/IVAO_MTL/SimObjects/Airplanes/B738/aircraft.cfg",
         "",
         {"model:                  in /sim/Community/IVAO_MTL/SimObjects/Airplanes/B738/aircraft.cfg"}},
        {"/sim/Community/IVAO_MTL/SimObjects/Airplanes/IVAO_B738/x/aircraft.cfg",
         "",
         {"model:                  in /sim/Community/IVAO_MTL/SimObjects/Airplanes/IVAO_B738/x/aircraft.cfg"}},
    };
    for (const Case& c : cases) {
        gf_clearScanReports();
        // Only the path is passed in, so no file has to exist and no designator line can influence
        // the result.
        EXPECT_EQ(gf_ivaoModelFromPath(c.path), c.model) << c.path;
        EXPECT_EQ(reportLines(), c.reports) << c.path;
    }
}
