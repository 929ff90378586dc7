/*
 * Loads airport files through gf_readApf and checks what a load changes: the stands, the airport's
 * data, the quality factors, the traffic week, the parking percentage, the log and the park panel.
 * The tests write a local file or serve one, add a learned file where it matters, and compare the
 * returned text, which is empty when the load succeeded. A refused file must leave the earlier
 * data in place. The results go into globals, so the loops over cases reset the park airport at
 * the start of each round.
 */
#include "airports/files/learned_file_path.h"
#include "airports/files/stand.h"
#include "airports/park/park_file_load.h"
#include "airports/park/quality_factors.h"
#include "foundation/geo.h"
#include "park_load_fixture.h"
#include "platform/ui/headless/headless_ui.h"
#include "window_state/main_window.h"
#include "window_state/window_display.h"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double lf_standLat = 52.3;
constexpr double lf_standLon = 4.76;
constexpr double lf_degPerNm = 1.0 / 60.0;  // along a meridian of this sphere
// 37.04 m / 1852 m per nm = 0.02 nm, so two of these stands have radii of 0.04 nm together.
constexpr double lf_radiusM = 37.04;        // 0.02 nm

// Three stands: S1 and S2 overlap (0.036 nm apart, 0.04 nm of radii); S3 lies 0.037 nm beyond S2.
std::string lf_threeStands()
{
    const double s2 = lf_standLat + 0.036 * lf_degPerNm;
    return ztest::ParkLoadTest::parkpos("S1", lf_standLat, lf_standLon, lf_radiusM) +
           ztest::ParkLoadTest::parkpos("S2", s2, lf_standLon, lf_radiusM) +
           ztest::ParkLoadTest::parkpos("S3", s2 + 0.037 * lf_degPerNm, lf_standLon, lf_radiusM);
}

// The lines that give details under a log entry start with blanks where other lines may have their
// time.
std::string lf_indented(const std::string& text)
{
    return "          " + text;
}

}  // namespace

// Supplies a complete archived file and a short way to load it into the same globals the program
// uses.
class ParkFileLoadTest : public ztest::ParkLoadTest {
protected:
    // The altitude, week and publisher are fixed so that tests can compare them. Quality factors
    // are left out unless a test passes them in, since their absence is a case of its own.
    std::string archived(const std::string& extraParameters = "") const
    {
        return apfText(parameter("airport_name", "Amsterdam Schiphol") + parameter("publisher", "Northwind Scenery") +
                           parameter("altitude", "-11") + parameter("RT_traffic_week", "3") + extraParameters,
                       lf_threeStands());
    }

    // Returns the message of the load. Empty means success; any other text is an error or a
    // remark, as with a file that has no stands.
    std::string load(const std::string& location)
    {
        return gf_readApf(location, g_parkAirportFile, g_parkQualityFactors);
    }

    static bool enabled(const Control& c) { return ui::isEnabled(c.controlId); }

    // Built through fs::path and used as text, because the same string is expected in the log and
    // in error messages.
    const std::string local = (fs::path("airports") / "my_thirdparty" / "EHAM.xml").string();
};

// Follows one successful load through all its results, from the stand list to the painted panel.
TEST_F(ParkFileLoadTest, ALoadedFileNumbersItsStandsFindsTheirNeighboursAndShowsItself)
{
    ztest::writeFile(local, archived(parameter("Qf_real", "40")));
    // Forgets the UI calls made so far, so that the invalidated areas checked below come from the
    // load.
    ui::headless::clearCalls();

    EXPECT_EQ(load(local), "");

    ASSERT_EQ(g_stands.size(), 3u);
    // Neighbours are given by stand number, which starts at 1. S1 and S2, 0.036 nm apart, are
    // neighbours of each other; S2 and S3, at 0.037 nm, are not, although that too is less than
    // their 0.04 nm of radii. The limit therefore lies between these two distances.
    const std::vector<std::vector<std::int32_t>> neighbours = {{2}, {1}, {}};
    for (std::size_t i = 0; i < g_stands.size(); ++i) {
        SCOPED_TRACE(g_stands[i].id);
        EXPECT_EQ(g_stands[i].number, static_cast<std::int32_t>(i) + 1);
        EXPECT_EQ(g_stands[i].neighbours, neighbours[i]);
    }
    EXPECT_EQ(g_stands[2].neighbours.capacity(), 0u);  // an empty list holds no storage
    EXPECT_EQ(g_parkAirportFile.airportName, "Amsterdam Schiphol");
    EXPECT_EQ(g_parkAirportFile.publisher, "Northwind Scenery");
    EXPECT_EQ(g_parkAirportFile.altitude, -11);
    EXPECT_EQ(g_parkAirportFile.learnedFile, fs::path("airports/learned/thirdparty/Northwind Scenery/EHAM.xml"));
    EXPECT_DOUBLE_EQ(g_parkAirport.alt, -11.0);
    EXPECT_EQ(g_parkQualityFactors.qfReal, 40);
    // The file has a Qf_real but no Qf_soft, and a missing factor reads as -1.
    EXPECT_EQ(g_parkQualityFactors.qfSoft, -1);
    EXPECT_EQ(g_rtTrafficWeek, 3);
    EXPECT_FALSE(g_apfHandmade);
    EXPECT_TRUE(g_apfLoaded);
    EXPECT_FALSE(g_parkParamsChanged);
    EXPECT_EQ(g_rtTrafficClient.parkElevation, std::optional<double>(-11.0));

    // Without a learned file the airport starts at 30 %, the box disabled.
    EXPECT_EQ(g_parParkingPercentage.value, 30);
    EXPECT_FALSE(enabled(g_parParkingPercentage));
    EXPECT_EQ(boxText(g_parParkingPercentage), "30");
    EXPECT_TRUE(enabled(g_parFlushStatic));

    // The order is part of the check: the parking percentage is settled and logged before the line
    // that names the file.
    const std::vector<std::string> logged = {
        lf_indented("parking_percentage      : 30%"),
        "Airport file read from \"" + local + "\" for Amsterdam Schiphol",
        lf_indented("publisher               : Northwind Scenery"),
        lf_indented("altitude                : -11 ft"),
        lf_indented("num_parkpos             : 3"),
        lf_indented("quality factor          : 40/-1"),
        lf_indented("RT traffic week         : 3"),
    };
    const std::vector<std::string> lines = logLines();
    // Must stop the test if the log is too short, because the subtraction below would then go
    // before the first line.
    ASSERT_GE(lines.size(), logged.size());
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(logged.size()), lines.end()), logged);

    // The park panel: as the park airport's lifecycle shows it once the load succeeded.
    EXPECT_EQ(g_window.standCount, 3);
    EXPECT_EQ(g_window.text(&MainWindow::parkAirportPublisher), "Northwind Scenery");
    EXPECT_EQ(g_window.text(&MainWindow::qualityText), "40/-1");
    EXPECT_FALSE(g_window.handmadeFile);
    EXPECT_EQ(g_window.trafficWeek, 3);
    const std::vector<ui::Rect> invalidated = ui::headless::invalidatedAreas();
    EXPECT_TRUE(std::any_of(invalidated.begin(), invalidated.end(), [](const ui::Rect& r) {
        return r.left == 0 && r.top == 392 && r.right == 880 && r.bottom == 448;  // the park panel
    }));
    // The load itself does not set the name and the valid flag in the window. They are set here so
    // that the panel paints its full text.
    g_window.setText(&MainWindow::parkAirportName, g_parkAirportFile.airportName);
    g_window.parkFileValid = true;
    gf_showParkAirport(g_parkAirport.displayName());
    const std::vector<ui::headless::PaintOp> painted = ui::headless::paint();
    for (const char* text : {"EHAM (AMS)", " Amsterdam Schiphol, Northwind Scenery, wk=3", "qf: 40/-1",
                             "# stands:   3", "# updates:    0"}) {
        EXPECT_NE(ui::headless::findText(painted, text), nullptr) << text;
    }
}

// Each row fails at a different stage, from a missing park airport to a duplicate stand found
// while reading. Values set before the load must all still be there after it.
TEST_F(ParkFileLoadTest, ARefusedFileLeavesTheParkAirportAsItWas)
{
    const std::string stands = lf_threeStands();
    const std::string params = parameter("airport_name", "Schiphol") + parameter("altitude", "-11");
    // The expected message for this text is taken from pugixml itself, so the test does not depend
    // on that library's wording.
    const std::string notXml = "this is no parking file";
    struct Case {
        const char* name;
        std::string content;  // of the local file; empty: no file
        std::string location;
        std::string result;
        bool noParkAirport = false;
    };
    const Case cases[] = {
        {"no park airport", archived(), local, "gf_readApf, no park airport set", true},
        {"a server file that is not there", "", "archive/stock/EHAM.xml", "error downloading from on line"},
        {"no XML", notXml, local,
         local + " could not be loaded: " + pugi::xml_document().load_string(notXml.c_str()).description()},
        {"no meta block", apfText(params, stands, false), local,
         local + " but refused to load, copyright problem"},
        {"no altitude", apfText(parameter("airport_name", "Schiphol") + parameter("RT_traffic_week", "7"), stands),
         local, "65: Parameter altitude not found"},
        {"a stand id twice", apfText(params, stands + parkpos("S2", 52.4, 4.7, 20.0)), local,
         "94: Parking position S2 appears more than once?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetParkAirport();
        g_apfHandmade = true;
        // Recognisable old values that no row's file contains in these fields, so anything taken
        // over from a refused file would show.
        g_parkAirportFile = AirportFileInfo{"before", "before", 7, {}, {}};
        g_rtTrafficWeek = 5;
        // The row before may have left its file, and the row for the server expects none.
        fs::remove(local);
        if (!c.content.empty()) {
            ztest::writeFile(local, c.content);
        }
        // Has to follow resetParkAirport, which sets up the park airport again.
        if (c.noParkAirport) {
            g_parkAirport = AirportInfo{};
        }

        EXPECT_EQ(load(c.location), c.result);

        EXPECT_TRUE(g_stands.empty());
        EXPECT_FALSE(g_apfLoaded);
        // A successful load leaves this flag false, so true shows that the refused one did not get
        // that far.
        EXPECT_TRUE(g_parkParamsChanged);
        EXPECT_EQ(g_parkAirportFile.airportName, "before");
        EXPECT_EQ(g_parkAirportFile.altitude, 7);
        EXPECT_EQ(g_rtTrafficWeek, 5);
        EXPECT_EQ(g_parParkingPercentage.value, 60);
        EXPECT_TRUE(enabled(g_parParkingPercentage));
        EXPECT_FALSE(g_rtTrafficClient.parkElevation.has_value());
        // In the row without a park airport the altitude was emptied by the test itself, so there
        // is nothing to compare.
        if (!c.noParkAirport) {
            EXPECT_DOUBLE_EQ(g_parkAirport.alt, -11.0);
        }
    }
}

// Here the returned text is not empty although g_apfLoaded is true, so a caller cannot take the
// text alone as a sign that nothing was loaded. The altitude is still passed on to the traffic
// client.
TEST_F(ParkFileLoadTest, AFileWithoutStandsStillCountsAsLoaded)
{
    ztest::writeFile(local, apfText(parameter("altitude", "12"), ""));
    EXPECT_EQ(load(local), "no stands found");
    EXPECT_TRUE(g_stands.empty());
    EXPECT_TRUE(g_apfLoaded);
    EXPECT_EQ(g_window.standCount, 0);
    EXPECT_EQ(g_parkQualityFactors.qfReal, -1);
    EXPECT_EQ(g_window.text(&MainWindow::qualityText), "  ");
    EXPECT_EQ(g_rtTrafficClient.parkElevation, std::optional<double>(12.0));
}

// The location decides where the learned file is sought: a stock file from the server has its
// learned file directly under learned/stock, without a folder for the publisher.
TEST_F(ParkFileLoadTest, AServerFileIsFetchedAndItsLearnedFileLiesUnderTheLearnedStockFolder)
{
    serve("MSFS/archive/stock/EHAM.xml", archived());
    // The option has a registration but no airline, so the airline has to be looked up. The file
    // has no quality factors either, which makes the load work them out.
    const std::string learned =
        apfText(parameter("airport_name", "Amsterdam Schiphol") + parameter("parking_percentage", "45"),
                "<parkpos id=\"S2\"><opt reg=\"PH-BXA\" day=\"1\" hh=\"20\" cs=\"KLM1\"/></parkpos>");
    ztest::writeFile("airports/learned/stock/EHAM.xml", learned);

    EXPECT_EQ(load("archive/stock/EHAM.xml"), "");

    EXPECT_TRUE(fs::exists(g_parkAirportDownloadFile()));
    EXPECT_EQ(g_parkAirportFile.learnedFile, fs::path("airports/learned/stock/EHAM.xml"));
    ASSERT_EQ(g_stands.size(), 3u);
    ASSERT_EQ(g_stands[1].options.size(), 1u);
    EXPECT_EQ(g_stands[1].options[0].airline, "KLM");  // from the registration table
    // The learned file's percentage, its box left as it was; the quality factors from the stands.
    EXPECT_EQ(g_parParkingPercentage.value, 45);
    EXPECT_TRUE(enabled(g_parParkingPercentage));
    // One stand of three with one option on one day in one half hour: 10122 / 3 x 0.00625.
    EXPECT_EQ(g_parkQualityFactors.qfReal, 21);
    EXPECT_EQ(g_parkQualityFactors.qfSoft, 0);
    // Each factor takes two places, so a soft factor of 0 has a blank before it.
    EXPECT_EQ(g_window.text(&MainWindow::qualityText), "21/ 0");
    EXPECT_TRUE(logHas("Airport file read from \"archive/stock/EHAM.xml\" for Amsterdam Schiphol"));
}

// The rows go from no learned file to one that replaces the archived stands. As soon as a learned
// file exists, the factors come from the stands and their options, and the 50 and 20 in the
// archived file no longer count.
TEST_F(ParkFileLoadTest, TheLearnedFileDecidesTheQualityFactorsAndCanOverruleTheArchivedFile)
{
    const fs::path learnedPath = gf_learnedFilePath(local, "Northwind Scenery");
    fs::create_directories(learnedPath.parent_path());
    struct Case {
        const char* name;
        std::string learned;  // empty: none
        QualityFactors qf;
        std::string qfText;
        bool handmade;
        std::size_t stands;
    };
    const std::string name = parameter("airport_name", "Amsterdam Schiphol");
    // The last row has one option on its only stand: 10122 / 1 x 0.00625 = 63.26, so 63. It also
    // shows that a handmade parameter with the value "false" does not keep the learned file from
    // taking over. The text shows the real factor alone at 50 and 63, while the tests above show
    // both factors at 40 and 21.
    const Case cases[] = {
        {"no learned file: the file's own factors", "", {50, 20}, "50", false, 3},
        {"a learned file without options", apfText(name, "<parkpos id=\"S1\"/>"), {-1, -1}, "  ", false, 3},
        {"a hand-made learned file replaces the stands",
         apfText(name + parameter("handmade", "false") + parameter("altitude", "-11"),
                 parkpos("H1", 52.31, 4.75, 30.0, "<opt airl=\"KLM\" type=\"B738\" day=\"2\" hh=\"4\"/>")),
         {63, 0}, "63", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetParkAirport();
        // A fresh log is needed because one row expects the line about the overruled file and the
        // others expect it to be missing.
        restartLog();
        ztest::writeFile(local, archived(parameter("Qf_real", "50") + parameter("Qf_soft", "20")));
        // Removed in every round, so that the row without a learned file does not depend on its
        // place in the table.
        fs::remove(learnedPath);
        if (!c.learned.empty()) {
            ztest::writeFile(learnedPath, c.learned);
        }

        EXPECT_EQ(load(local), "");

        EXPECT_EQ(g_parkQualityFactors.qfReal, c.qf.qfReal);
        EXPECT_EQ(g_parkQualityFactors.qfSoft, c.qf.qfSoft);
        EXPECT_EQ(g_window.text(&MainWindow::qualityText), c.qfText);
        EXPECT_EQ(g_stands.size(), c.stands);
        EXPECT_EQ(g_apfHandmade.load(), c.handmade);
        EXPECT_EQ(g_window.handmadeFile.load(), c.handmade);
        EXPECT_EQ(logHas("A handmade airport file overruled the archived file!"), c.handmade);
        const std::string shownPath = c.handmade ? learnedPath.string() : local;
        EXPECT_TRUE(logHas("Airport file read from \"" + shownPath + "\" for Amsterdam Schiphol"));
        // Numbering starts at 1 again for stands that come from the learned file.
        EXPECT_EQ(g_stands.front().number, 1);
    }
}

namespace {

// Takes the values as text and not as numbers, so that "nan", "inf" or "1e999" can be written into
// the file as they are.
std::string lf_parkposText(const char* id, const char* lat, const char* lon, const char* heading, const char* radius,
                           const char* more = "")
{
    return fmt::format(R"(<parkpos id="{}" latitude="{}" longitude="{}" heading="{}" radius="{}" ramp="true"{}/>)", id,
                       lat, lon, heading, radius, more);
}

}  // namespace

// Hand-made, linked and downloaded files may hold "nan" or "inf" where numbers
// belong: a stand needs a position and a radius that are numbers; a heading
// that is none reads as no heading.
TEST_F(ParkFileLoadTest, StandsWhoseValuesAreNoNumbersAreSkippedOrHaveNoHeading)
{
    // Each stand but S1 has one bad value: the latitude in S2, the longitude in S3, the heading in
    // S4 and S5, the radius in S6 and S7. In S5 the text is a number, but too large for a double.
    const std::string badStands =
        lf_parkposText("S1", "52.3", "4.76", "90", "37.04") + lf_parkposText("S2", "nan", "4.76", "90", "37.04") +
        lf_parkposText("S3", "52.301", "-infinity", "90", "37.04") + lf_parkposText("S4", "52.302", "4.76", "nan", "37.04") +
        lf_parkposText("S5", "52.303", "4.76", "1e999", "37.04") + lf_parkposText("S6", "52.304", "4.76", "90", "inf") +
        lf_parkposText("S7", "52.305", "4.76", "90", "NaN");
    const std::string params = parameter("airport_name", "Amsterdam Schiphol") +
                               parameter("publisher", "Northwind Scenery") + parameter("altitude", "-11");
    const fs::path learnedPath = gf_learnedFilePath(local, "Northwind Scenery");
    struct Case {
        const char* name;
        std::string location;
        std::string named;  // the file the warnings name
    };
    const Case cases[] = {
        {"a local file", local, local},
        {"a downloaded file", "archive/stock/EHAM.xml", "archive/stock/EHAM.xml"},
        {"a hand-made learned file", local, learnedPath.string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetParkAirport();
        restartLog();
        fs::remove(learnedPath);
        // In this case the local file is a good one and the bad stands are in the learned file,
        // which takes its place. The warnings must then name the learned file.
        const bool handmade = c.named == learnedPath.string();
        ztest::writeFile(local, handmade ? archived() : apfText(params, badStands));
        serve("MSFS/archive/stock/EHAM.xml", apfText(params, badStands));
        if (handmade) {
            ztest::writeFile(learnedPath, apfText(params + parameter("handmade", "true"), badStands));
        }

        EXPECT_EQ(load(c.location), "");

        std::vector<std::string> ids;
        for (const Stand& stand : g_stands) {
            ids.push_back(stand.id);
        }
        EXPECT_EQ(ids, (std::vector<std::string>{"S1", "S4", "S5"}));
        // Stops the test before the index 2 below could go past the end.
        ASSERT_EQ(g_stands.size(), 3u);
        // The file gives degrees and the stand holds radians, so 90 becomes pi / 2.
        EXPECT_DOUBLE_EQ(g_stands[0].heading, g_pi / 2);
        EXPECT_EQ(g_stands[1].heading, g_noHeadingRad);
        EXPECT_EQ(g_stands[2].heading, g_noHeadingRad);
        for (const char* id : {"S2", "S3"}) {
            EXPECT_TRUE(logHas(fmt::format("===> stand {} of {}: no valid position, skipped", id, c.named))) << id;
        }
        for (const char* id : {"S6", "S7"}) {
            EXPECT_TRUE(logHas(fmt::format("===> stand {} of {}: no valid radius, skipped", id, c.named))) << id;
        }
        EXPECT_EQ(g_window.standCount, 3);
    }
}

// A learned file can change archived stands and add manual ones. A bad radius must not replace a
// good one, and a manual stand without a usable position or radius is not added.
TEST_F(ParkFileLoadTest, ALearnedFilesValuesThatAreNoNumbersAreNotTaken)
{
    const fs::path learnedPath = gf_learnedFilePath(local, "Northwind Scenery");
    ztest::writeFile(local, archived());
    ztest::writeFile(learnedPath,
                     apfText(parameter("airport_name", "Amsterdam Schiphol"),
                             R"(<parkpos id="S1" radius_change="true" radius="nan"/>)" +
                                 lf_parkposText("M1", "nan", "4.75", "90", "30", R"( manual="true")") +
                                 lf_parkposText("M2", "52.31", "4.75", "90", "inf", R"( manual="true")") +
                                 lf_parkposText("M3", "52.32", "4.75", "-inf", "30", R"( manual="true")")));

    EXPECT_EQ(load(local), "");

    // The three archived stands and M3, whose only bad value is its heading; M1 and M2 are
    // dropped.
    ASSERT_EQ(g_stands.size(), 4u);
    // The file's 37.04 m are held as nautical miles: 37.04 / 1852 = 0.02.
    EXPECT_DOUBLE_EQ(g_stands[0].radius, 0.02);  // the archived radius stays
    EXPECT_FALSE(g_stands[0].radiusChanged);
    EXPECT_EQ(g_stands[3].id, "M3");
    EXPECT_TRUE(g_stands[3].manual);
    EXPECT_EQ(g_stands[3].heading, g_noHeadingRad);
    EXPECT_TRUE(logHas("===> stand M1 of " + learnedPath.string() + ": no valid position, skipped"));
    // A manual stand with a bad radius is reported with a different message from the one for a bad
    // position.
    EXPECT_TRUE(logHas("===> manually created standid M2 misses correct attributes in " + learnedPath.string()));
}
