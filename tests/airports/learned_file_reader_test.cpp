/*
 * Writes learned airport files, reads them back over a small set of archived stands, and checks
 * the merged stands, the parking settings, the window's controls and the log. A learned file
 * either adds to the archived stands or, when marked as handmade, replaces them; its settings are
 * taken over in both cases. The settings are globals that each reading changes, so a test that
 * reads several files puts them back to known values in between. The last two tests call the
 * comparison of options and the merging of a single stand directly.
 */
#include "airports/files/learned_file_reader.h"
#include "airports/files/learned_settings.h"
#include "airports/files/parking_file_reader.h"
#include "airports/files/parking_file_writer.h"
#include "foundation/geo.h"
#include "foundation/settings/lateral_range.h"
#include "parking_file_fixture.h"
#include "platform/ui/headless/headless_ui.h"
#include "window_state/window_requests.h"
#include "shell/window_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double lf_nm = 1852.0;  // metres

// The three entries belong together: a block without the date is refused with "meta data
// incorrect?", and nothing of the file is used then.
const char* const lf_meta = R"(<meta><info name="author" value="Zavik"/><info name="version" value="10.4.3"/>)"
                            R"(<info name="date" value="Dec 15, 2026"/></meta>)";

// A learned file with a valid meta block.
std::string lf_learnedText(const std::string& parameters, const std::string& parkpositions)
{
    // The three blocks stand side by side without a common root element, which pugixml accepts.
    // The two texts are inserted as they are, so the caller must pass well-formed XML.
    return std::string("<?xml version=\"1.0\"?>\n") + lf_meta + "\n<parameters>" + parameters +
           "</parameters>\n<parkpositions>" + parkpositions + "</parkpositions>\n";
}

std::string lf_parameter(const std::string& name, const std::string& value)
{
    // Nothing is escaped, so name and value must not hold quotation marks, ampersands or angle
    // brackets.
    return "<parameter name=\"" + name + "\" value=\"" + value + "\"/>";
}

HalfHourSet lf_bits(std::initializer_list<int> bits)
{
    HalfHourSet set;
    for (const int b : bits) {
        set.set(static_cast<std::size_t>(b));
    }
    return set;
}

// The parking settings at the values a test starts from.
void lf_resetSettings()
{
    g_parLearnSoft.value = true;
    // This 50 and the percentage of 60 below differ from -1 and 30, the values a file without
    // these parameters gives, so a test can tell a value that was set from one left alone.
    g_parMaxLive.value = 50;
    gf_setLateralRange(40);
    g_parAutoRange.value = false;
    // This is the range that comes back when a file switches AUTO_RANGE off.
    g_manualLateralRange = 40;
    g_autoRangeAt10 = false;
    g_parParkFake.value = false;
    g_parWeek.value = false;
    g_parParkSoft.value = true;
    g_parParkingPercentage.value = 60;
    g_parInitialLoadOnly.value = false;
    // The two values belong together: 47 stands for 47 + 1 half hours, which is 24.0 hours.
    g_parMaxFit.value = 47;
    g_parMaxFitFl.value = 24.0F;
    g_parRtParktrafficOnly.value = false;
}

}  // namespace

class LearnedFileTest : public ztest::ParkingFileTestOn<ztest::WindowTest> {
protected:
    void SetUp() override
    {
        ParkingFileTestOn::SetUp();
        // The window has to be open because the tests compare the stored values with what its
        // controls show.
        openWindow();
        lf_resetSettings();
        fs::create_directories("airports/learned/stock");
        // This name is compared with the airport_name of a learned file, and a different one gives
        // a warning.
        info.airportName = "Amsterdam Schiphol";
        info.publisher = "stock";
    }

    // The constructor takes the radius in metres, here 30, but the radius member holds nautical
    // miles, so the tests multiply it by lf_nm before comparing. Heading is in radians. Only A1
    // has an option, which leaves A2 and A3 to show what the learned file alone brings.
    static std::vector<Stand> archivedStands()
    {
        std::vector<Stand> stands;
        stands.emplace_back("A1", std::vector<StandOption>{ztest::option("", "KLM", "B738", 1, {10, 11}, "KLM1")},
                            52.30, 4.76, 0.0, 30.0, false, true, false);
        // The archived option has to hold number 1 already, because merged options are numbered on
        // from there.
        stands.back().options.front().id = 1;
        stands.emplace_back("A2", std::vector<StandOption>{}, 52.31, 4.77, 0.0, 30.0, false, true, false);
        stands.emplace_back("A3", std::vector<StandOption>{}, 52.32, 4.78, 0.0, 30.0, false, true, false);
        return stands;
    }

    // The text replaces whatever is at the path, so every call reads just its own file. Stands and
    // handmade are changed in place and must hold their starting values before the call.
    void read(const std::string& text, std::vector<Stand>& stands, bool& handmade)
    {
        ztest::writeFile(path, text);
        gf_readLearned(path, info, stands, handmade);
    }

    fs::path path = "airports/learned/stock/EHAM.xml";
    AirportFileInfo info;
};

TEST_F(LearnedFileTest, ALearnedFileWrittenByTheWriterMergesIntoItsArchivedStands)
{
    // What was learned at EHAM, as the learned-file save hands it to the writer.
    AirportFile learned;
    learned.airportName = "Amsterdam Schiphol";
    learned.publisher = "stock";
    learned.stands = archivedStands();
    Stand& a1 = learned.stands[0];
    a1.options.front().learned = true;  // overlaps the archived option: dropped
    a1.options.push_back(ztest::option("", "KLM", "B738", 1, {12}, "KLM1", "KLM7"));  // disjoint half hours
    a1.options.back().soft = true;
    a1.options.push_back(ztest::option("PH-EXA", "", "", 3, {0, 47}, "TOW 1"));  // towing kept here
    a1.options.push_back(ztest::option("", "KLM", "B738", 1, {10}));  // overlaps again: dropped
    // 0.02 nautical miles is 37.04 m. The file keeps one decimal, so 37.0 m comes back.
    learned.stands[1].radius = 0.02;
    learned.stands[1].radiusChanged = true;
    learned.stands[2].cargo = true;
    learned.stands[2].cargoChanged = true;
    Stand manual("M1", {ztest::option("D-AIPA", "DLH", "A320", 6, {30, 31}, "DLH4")}, 52.33, 4.79, g_pi / 2,
                 24.0, true, false, false);
    manual.manual = true;
    learned.stands.push_back(manual);
    Stand twin = manual;  // made by hand with an id the archive has
    twin.id = "A2";
    learned.stands.push_back(twin);
    Stand unplaced = manual;
    unplaced.id = "M2";
    // A position this close to zero latitude and longitude counts as missing, as the log line
    // about M2 confirms.
    unplaced.lat = 0.0005;
    unplaced.lon = 0.02;
    learned.stands.push_back(unplaced);
    Stand noRadius = manual;
    noRadius.id = "M3";
    noRadius.radius = 0.0;
    learned.stands.push_back(noRadius);
    // Z9 is neither in the archive nor marked as manual, so it has nothing to merge into and is
    // only logged.
    learned.stands.emplace_back("Z9", std::vector<StandOption>{}, 1.0, 1.0, 0.0, 10.0, false, false, false);
    // Stored in the file by the writer. The reset below sets 60 again, so the 45 found after
    // reading can only come from the file.
    g_parParkingPercentage.value = 45;
    ASSERT_TRUE(gf_writeAirportFile(learned, path, true));

    lf_resetSettings();
    std::vector<Stand> stands = archivedStands();
    // Starts as true to show that reading a file without the handmade parameter sets it to false.
    bool handmade = true;
    gf_readLearned(path, info, stands, handmade);
    EXPECT_FALSE(handmade);
    EXPECT_EQ(g_parParkingPercentage.value, 45);

    // The three archived stands and M1. The second A2, M2, M3 and Z9 are each logged and left out.
    ASSERT_EQ(stands.size(), 4u);
    const Stand& r1 = stands[0];
    // Of the four learned options two share a half hour with the archived one and are dropped. The
    // one for half hour 12 and the towing become numbers 2 and 3.
    ASSERT_EQ(r1.options.size(), 3u);
    EXPECT_FALSE(r1.options[0].learned);  // the archived one
    EXPECT_EQ(r1.options[1].id, 2);
    EXPECT_TRUE(r1.options[1].learned);
    EXPECT_TRUE(r1.options[1].soft);
    EXPECT_EQ(r1.options[1].halfHours, lf_bits({12}));
    EXPECT_EQ(r1.options[1].cs, "KLM1");
    EXPECT_EQ(r1.options[1].coupledCs, "KLM7");
    EXPECT_EQ(r1.options[2].id, 3);
    EXPECT_EQ(r1.options[2].cs, "TOW 1");
    EXPECT_EQ(r1.options[2].airline, "KLC");  // the registration's operator
    EXPECT_EQ(r1.options[2].type, "E75L");
    EXPECT_EQ(r1.options[2].halfHours, lf_bits({0, 47}));
    EXPECT_EQ(r1.options[2].day, 3);
    // A1 was written without change marks, so its radius and cargo stay those of the archive.
    EXPECT_FALSE(r1.radiusChanged || r1.cargoChanged);

    EXPECT_TRUE(stands[1].radiusChanged);
    EXPECT_NEAR(stands[1].radius * lf_nm, 37.0, 1e-9);  // the written precision: "37.0" metres
    EXPECT_FALSE(stands[1].cargoChanged);
    EXPECT_TRUE(stands[2].cargoChanged);
    EXPECT_TRUE(stands[2].cargo);
    EXPECT_FALSE(stands[2].radiusChanged);

    const Stand& m1 = stands[3];
    EXPECT_EQ(m1.id, "M1");
    EXPECT_TRUE(m1.manual);
    // The tolerances are half of the last digit written: six decimals for the position, and one
    // each for the heading in degrees and the radius in metres.
    EXPECT_NEAR(m1.lat, 52.33, 0.5e-6);
    EXPECT_NEAR(m1.heading, g_pi / 2, 0.05 * g_degToRad);
    EXPECT_NEAR(m1.radius * lf_nm, 24.0, 0.05);
    EXPECT_TRUE(m1.cargo);
    ASSERT_EQ(m1.options.size(), 1u);
    // Numbering starts again at 1 for each stand.
    EXPECT_EQ(m1.options[0].id, 1);
    EXPECT_TRUE(m1.options[0].learned);
    // D-AIPA is not in the table: airline and type as written.
    EXPECT_EQ(m1.options[0].airline, "DLH");
    EXPECT_EQ(m1.options[0].type, "A320");
    EXPECT_EQ(m1.options[0].halfHours, lf_bits({30, 31}));

    const std::string p = path.string();
    EXPECT_TRUE(logHas("Read from learned airport file: \"" + p + "\""));
    EXPECT_TRUE(logHas("===> manually created standid A2 already exists in " + p));
    EXPECT_TRUE(logHas("===> manually created standid M2 misses correct attributes in " + p));
    EXPECT_TRUE(logHas("===> manually created standid M3 misses correct attributes in " + p));
    EXPECT_TRUE(logHas("learned stand Z9 in " + p + " not found?"));
}

TEST_F(LearnedFileTest, StoredSettingsTakeEffectInTheirOrder)
{
    struct Case {
        const char* name;
        std::string parameters;
        std::function<void()> check;
        // These lines must be in the log, but others may be there as well.
        std::vector<std::string> logged;
    };
    const std::vector<Case> cases = {
        {"absent MAX_LIVE and parking_percentage", "",
         [] {
             // A missing parameter does not leave the setting alone: 50 and 60 become -1 and 30,
             // and the controls show the new values.
             EXPECT_EQ(g_parMaxLive.value, -1);
             EXPECT_EQ(g_parParkingPercentage.value, 30);
             EXPECT_EQ(ui::getText(g_parMaxLive.controlId, 64), "-1");
             EXPECT_EQ(ui::getText(g_parParkingPercentage.controlId, 64), "30");
         },
         {}},
        {"a MAX_LIVE above its limit is clamped", lf_parameter("MAX_LIVE", "999"),
         [] { EXPECT_EQ(g_parMaxLive.value, 300); }, {"          MAX_LIVE                : 999"}},
        {"MAX_FIT 5 is 3 hours", lf_parameter("MAX_FIT", "5"),
         [] {
             // The hours are (5 + 1) / 2 = 3, and for 6 in the next case (6 + 1) / 2 = 3.5.
             EXPECT_EQ(g_parMaxFit.value, 5);
             EXPECT_EQ(g_parMaxFitFl.value, 3.0F);
             EXPECT_EQ(ui::getText(g_parMaxFitFl.controlId, 64), "3");
         },
         {"          MAX_FIT                 : 5 (max number of half hours, is 3 hrs decimal)"}},
        {"MAX_FIT 6 is 3.5 hours", lf_parameter("MAX_FIT", "6"), [] { EXPECT_EQ(g_parMaxFitFl.value, 3.5F); },
         {"          MAX_FIT                 : 6 (max number of half hours, is 3.5 hrs decimal)"}},
        {"MAX_FIT_WEEK stands in for a missing MAX_FIT", lf_parameter("MAX_FIT_WEEK", "60"),
         [] {
             // The 60 is above the limit and becomes 47, which is 24 hours. Here the log gives the
             // limited value, unlike the lines for MAX_LIVE and LATERAL_RANGE, which repeat the
             // stored one.
             EXPECT_EQ(g_parMaxFit.value, 47);
             EXPECT_EQ(g_parMaxFitFl.value, 24.0F);
         },
         {"          MAX_FIT                 : 47 (max number of half hours, is 24 hrs decimal)"}},
        {"MAX_FIT wins over MAX_FIT_WEEK", lf_parameter("MAX_FIT_WEEK", "20") + lf_parameter("MAX_FIT", "1"),
         [] { EXPECT_EQ(g_parMaxFit.value, 1); }, {}},
        {"a LATERAL_RANGE above its limit gives the radius of the clamped value",
         lf_parameter("LATERAL_RANGE", "5000"),
         [] {
             // The 5000 is limited to 100 before the radius is worked out: 100 * 1852 + 10000 =
             // 195200 m.
             EXPECT_EQ(g_parLateralRange.value, 100);
             EXPECT_EQ(g_lateralRangeNm, 100.0);
             EXPECT_EQ(g_requestRadiusM, 100 * 1852 + 10000);
             EXPECT_TRUE(ui::headless::control(g_parLateralRange.controlId)->enabled);
         },
         {"          LATERAL_RANGE           : 5000"}},
        {"AUTO_RANGE off brings back the manual range", lf_parameter("LATERAL_RANGE", "60") + lf_parameter("AUTO_RANGE", "false"),
         [] {
             // The stored 60 does not last: with AUTO_RANGE off, the manual range of 40 from the
             // reset takes its place and gives a radius of 84080 m.
             EXPECT_EQ(g_parLateralRange.value, 40);
             EXPECT_EQ(g_requestRadiusM, 40 * 1852 + 10000);
             EXPECT_EQ(ui::getText(g_parLateralRange.controlId, 64), "40");
             EXPECT_FALSE(g_autoRangeAt10);
         },
         {"          AUTO_RANGE              : false"}},
        {"AUTO_RANGE on remembers the range, locks its box and applies the automatic range",
         lf_parameter("LATERAL_RANGE", "10") + lf_parameter("AUTO_RANGE", "true"),
         [] {
             // The order matters here: the stored range of 10 is first kept as the manual range,
             // and only then does the automatic 40 replace it. The other way round the 10 would be
             // lost.
             EXPECT_TRUE(g_parAutoRange.value);
             EXPECT_EQ(g_manualLateralRange, 10);
             EXPECT_FALSE(ui::headless::control(g_parLateralRange.controlId)->enabled);
             EXPECT_TRUE(ui::headless::control(g_parAutoRange.controlId)->checked);
             // Airborne at 0 ft with no park airport listed: 40 nm.
             EXPECT_EQ(g_parLateralRange.value, 40);
             EXPECT_EQ(g_requestRadiusM, 40 * 1852 + 10000);
             EXPECT_FALSE(g_autoRangeAt10);
         },
         {}},
        {"parking_percentage is taken as stored", lf_parameter("parking_percentage", "150"),
         [] { EXPECT_EQ(g_parParkingPercentage.value, 150); }, {"          parking_percentage      : 150"}},
        {"the check boxes",
         lf_parameter("LEARN_SOFT", "false") + lf_parameter("PARK_FAKE", "true") + lf_parameter("WEEK", "1") +
             lf_parameter("PARK_SOFT", "no") + lf_parameter("INITIAL_LOAD_ONLY", "yes") +
             lf_parameter("RT_PARKTRAFFIC_ONLY", "T"),
         [] {
             // "false" and "no" switch a box off, while "true", "1", "yes" and "T" switch it on.
             EXPECT_FALSE(g_parLearnSoft.value);
             EXPECT_TRUE(g_parParkFake.value);
             EXPECT_TRUE(g_parWeek.value);
             EXPECT_FALSE(g_parParkSoft.value);
             EXPECT_TRUE(g_parInitialLoadOnly.value);
             EXPECT_TRUE(g_parRtParktrafficOnly.value);
             for (const CheckBoxParameter* box : {&g_parLearnSoft, &g_parParkFake, &g_parWeek, &g_parParkSoft,
                                                  &g_parInitialLoadOnly, &g_parRtParktrafficOnly}) {
                 EXPECT_EQ(ui::headless::control(box->controlId)->checked, box->value.load()) << box->name;
             }
         },
         {"          LEARN_SOFT              : false", "          PARK_FAKE               : true",
          "          WEEK                    : true", "          RT_PARKTRAFFIC_ONLY     : true"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log starts afresh for each case, so a line written in an earlier one cannot satisfy
        // this one.
        restartLog();
        lf_resetSettings();
        std::vector<Stand> stands = archivedStands();
        bool handmade = false;
        read(lf_learnedText(c.parameters, ""), stands, handmade);
        c.check();
        for (const std::string& line : c.logged) {
            EXPECT_TRUE(logHas(line)) << line;
        }
        // The file has no stands of its own, so taking over the settings must leave the three
        // archived ones.
        EXPECT_EQ(stands.size(), 3u);
    }
    // Showing the values ran no change handler: nothing was saved, nothing was requested.
    EXPECT_FALSE(fs::exists(parametersFile()));
    EXPECT_FALSE(g_parkParamsChanged);
    EXPECT_FALSE(g_reloadRequested);
}

TEST_F(LearnedFileTest, AHandMadeLearnedFileReplacesTheArchivedStands)
{
    // The handmade parameter counts by being there, not by its value, so "false" replaces the
    // archived stands just as "true" does.
    for (const char* value : {"true", "false"}) {
        SCOPED_TRACE(value);
        restartLog();
        std::vector<Stand> stands = archivedStands();
        bool handmade = false;
        read(lf_learnedText(lf_parameter("handmade", value),
                            R"(<parkpos id="H1" latitude="52.1" longitude="4.2" radius="20"><opt reg="" airl="KLM" type="B738" day="2" hh="4"/><opt cs="TOW 3"/></parkpos>)"
                            R"(<parkpos id="H2" latitude="52.2" longitude="4.3" radius="25"/>)"),
             stands, handmade);
        EXPECT_TRUE(handmade);
        ASSERT_EQ(stands.size(), 2u);
        EXPECT_EQ(stands[0].id, "H1");
        ASSERT_EQ(stands[0].options.size(), 1u);  // the stand-list reader drops towing options
        // Stands of a handmade file are read like archived ones, so their options are not marked
        // as learned.
        EXPECT_FALSE(stands[0].options[0].learned);
        EXPECT_EQ(stands[1].id, "H2");
        EXPECT_TRUE(logHas(std::string("          handmade                : ") + value));
    }
    // A stand id given twice is logged; the stands read before it stay and nothing is thrown.
    std::vector<Stand> stands = archivedStands();
    bool handmade = false;
    // H1 and H2 are read before the second H1 ends the reading. The three archived stands are gone
    // by then, so two stands remain, and the error reaches the log instead of the caller.
    read(lf_learnedText(lf_parameter("handmade", "true") + lf_parameter("MAX_LIVE", "7"),
                        R"(<parkpos id="H1"/><parkpos id="H2"/><parkpos id="H1"/>)"),
         stands, handmade);
    EXPECT_TRUE(handmade);
    ASSERT_EQ(stands.size(), 2u);
    EXPECT_EQ(g_parMaxLive.value, 7);  // taken over before the stands were read
    EXPECT_TRUE(logHas("exception in lf_readLearned: 94: Parking position H1 appears more than once?"));
}

TEST_F(LearnedFileTest, AnUnusableFileChangesNothing)
{
    struct Case {
        const char* name;
        std::string text;
        // Tells whether a copy named EHAM.0.xml is expected. Only a file that cannot be parsed
        // gets one; a file refused for its meta block does not.
        bool backup;
        const char* logged;
    };
    // The refused files hold MAX_LIVE 7, and one is marked as handmade, so taking over any of it
    // would show in the 50, the three stands or the flag checked below.
    const Case cases[] = {
        {"not XML", "this is <no xml", true, nullptr},
        {"no meta block",
         "<?xml version=\"1.0\"?>\n<parameters>" + lf_parameter("MAX_LIVE", "7") + lf_parameter("handmade", "true") +
             "</parameters><parkpositions/>",
         false, "===> meta data incorrect?"},
        {"a meta block without date",
         R"(<meta><info name="author" value="Zavik"/><info name="version" value="1"/></meta><parameters>)" +
             lf_parameter("MAX_LIVE", "7") + "</parameters>",
         false, "===> meta data incorrect?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartLog();
        // The first case leaves a copy behind, which would look like a wrong one in the cases that
        // expect none.
        fs::remove("airports/learned/stock/EHAM.0.xml");
        lf_resetSettings();
        std::vector<Stand> stands = archivedStands();
        bool handmade = false;
        read(c.text, stands, handmade);
        EXPECT_EQ(g_parMaxLive.value, 50);
        EXPECT_FALSE(handmade);
        ASSERT_EQ(stands.size(), 3u);
        EXPECT_EQ(stands[0].options.size(), 1u);
        EXPECT_EQ(fs::exists("airports/learned/stock/EHAM.0.xml"), c.backup);
        EXPECT_EQ(ztest::readFile(path), c.text);  // the learned file stays in place
        if (c.backup) {
            EXPECT_EQ(ztest::readFile("airports/learned/stock/EHAM.0.xml"), c.text);
            const auto lines = logLines();
            ASSERT_FALSE(lines.empty());
            // Only the start is compared, because the parser's own message follows it.
            EXPECT_TRUE(lines.back().starts_with(path.string() + " found, but could not be loaded, saved as *.0.xml: "))
                << lines.back();
        }
        if (c.logged != nullptr) {
            EXPECT_TRUE(logHas(c.logged));
        }
    }
}

TEST_F(LearnedFileTest, ADifferentAirportNameIsWarnedAbout)
{
    std::vector<Stand> stands = archivedStands();
    bool handmade = false;
    read(lf_learnedText(lf_parameter("airport_name", "Schiphol"), ""), stands, handmade);
    const std::string warning =
        "Warning: learned file airport name: \"Schiphol\" differs from archived file airport name: \"Amsterdam "
        "Schiphol\"";
    // The warning has to reach both the status line and the log, with the learned name first and
    // the archived name second.
    EXPECT_EQ(statusText(), warning);
    EXPECT_TRUE(logHas(warning));
}

TEST_F(LearnedFileTest, OptionsAreTheSameWhenTheirIdentityMatchesAndTheirHalfHoursMeet)
{
    // Two options are the same when registration, airline, type, day and soft mark agree and they
    // share a half hour; callsign, number and learned mark do not count. Against 10 and 11 here,
    // the set 11 and 20 shares 11 and matches, 12 alone does not, and an empty set shares nothing,
    // even with all else equal.
    const StandOption base = ztest::option("PH-BXA", "KLM", "B738", 2, {10, 11});
    struct Case {
        const char* name;
        std::function<void(StandOption&)> change;
        bool same;
    };
    const Case cases[] = {
        {"equal", [](StandOption&) {}, true},
        {"one half hour in common", [](StandOption& o) { o.halfHours = lf_bits({11, 20}); }, true},
        {"other callsign and id", [](StandOption& o) { o.cs = "X"; o.id = 9; o.learned = true; }, true},
        {"no half hour in common", [](StandOption& o) { o.halfHours = lf_bits({12}); }, false},
        {"no half hours", [](StandOption& o) { o.halfHours.reset(); }, false},
        {"other day", [](StandOption& o) { o.day = 3; }, false},
        {"soft", [](StandOption& o) { o.soft = true; }, false},
        {"other registration", [](StandOption& o) { o.reg = "PH-BXB"; }, false},
        {"other airline", [](StandOption& o) { o.airline = "TRA"; }, false},
        {"other type", [](StandOption& o) { o.type = "B737"; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandOption other = base;
        c.change(other);
        EXPECT_EQ(gf_sameOption(base, other), c.same);
        // The answer must not depend on which option comes first, so each case is asked both ways
        // round.
        EXPECT_EQ(gf_sameOption(other, base), c.same);
    }
}

TEST_F(LearnedFileTest, AStandMergesOnlyItsOwnParkpos)
{
    Stand stand = archivedStands()[1];
    // The A9 element carries a change mark and would alter the radius if the ids were not
    // compared. The A2 element has a new radius and cargo mark but no change marks, so only its
    // option may be taken over.
    const auto doc = parse(R"(<parkpositions><parkpos id="A9" radius_change="true" radius="50"/>)"
                           R"(<parkpos id="A2" radius="50" cargo="true"><opt reg="" airl="KLM" day="1" hh="1"/></parkpos></parkpositions>)");
    const pugi::xml_node first = doc.child("parkpositions").first_child();
    // The result tells whether the element belongs to the stand. On false the stand must be left
    // as it was.
    EXPECT_FALSE(gf_mergeLearnedStand(first, stand));
    EXPECT_FALSE(stand.radiusChanged);
    EXPECT_TRUE(gf_mergeLearnedStand(first.next_sibling(), stand));
    // Without the change marks the radius and cargo mark stay.
    EXPECT_NEAR(stand.radius * lf_nm, 30.0, 1e-9);
    EXPECT_FALSE(stand.cargo);
    ASSERT_EQ(stand.options.size(), 1u);
    // The element gives its option no number, so the merge hands out 1, the first number for a
    // stand without options.
    EXPECT_EQ(stand.options[0].id, 1);
}
