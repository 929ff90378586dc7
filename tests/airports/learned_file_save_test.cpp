/*
 * Checks what leaving the park airport writes into its learned file, what the next visit reads
 * back from it, and what happens when that file cannot be written or was not read whole. A test
 * usually loads Schiphol through loadSchiphol, edits g_stands by hand or through gf_addRealOption,
 * and raises g_learnChanges or g_parkParamsChanged, the two marks that make the leave save.
 * gf_clearParkedAircraft then leaves the airport, and the test compares the file, the status text,
 * the log and the reset globals. The marks have to be set after the load and before the leave.
 * These globals and the files on disk outlive a single case, so the loops clear what the next case
 * would otherwise read.
 */
#include "airports/files/parking_file_reader.h"
#include "airports/files/stand_list.h"
#include "airports/learning/option_learning.h"
#include "airports/lifecycle/learned_file_save.h"
#include "airports/lifecycle/park_airport_leave.h"
#include "airports/lifecycle/park_airport_load.h"
#include "airports/lifecycle/park_airport_tick.h"
#include "airports/park/quality_factors.h"
#include "foundation/files/file_replace.h"
#include "foundation/program_paths.h"
#include "foundation/time/traffic_clock.h"
#include "lifecycle_fixture.h"
#include "window_state/window_requests.h"
#include "traffic/records/aircraft_record.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

using ztest::g_eham;

// Adds to the lifecycle fixture the load of Schiphol, ready-made options and readers for written
// files. The written files are parsed with pugixml directly, so an error shared by the program's
// own writer and reader would still show.
class LearnedFileSaveTest : public ztest::LifecycleTest {
protected:
    void TearDown() override
    {
        // The two failure hooks are global and -1 switches them off. Doing it here covers a test
        // that a fatal assertion ended before its own reset, and it comes before the base class
        // takes the fixture down.
        gf_failFileWritesAfterForTest(-1);
        gf_failStandReadsAfterForTest(-1);
        LifecycleTest::TearDown();
    }

    // Schiphol loaded as at the run's start, the user on no stand.
    void loadSchiphol()
    {
        userAt(g_eham.lat, g_eham.lon, true);
        gf_parkAirportTick(true);
        // A fatal assertion inside a helper returns from the helper, not from the test that called
        // it, so after a failed load the caller still runs on and reports further failures.
        ASSERT_TRUE(g_apfLoaded);
    }

    // An option for one weekday and one half hour that counts as learned. The learned mark decides
    // whether the option survives the save of a file that is not hand-made.
    static StandOption learnedOption(std::int32_t day, int halfHour, const std::string& cs)
    {
        StandOption o = ztest::option("PH-BXA", "KLM", "B738", day, {halfHour}, cs);
        o.learned = true;
        return o;
    }
    // An option as the archived airport file would bring it: the learned mark is left alone, so a
    // save keeps it only for a hand-made file.
    static StandOption archivedOption(const std::string& cs)
    {
        return ztest::option("", "DLH", "A320", 3, {20}, cs);
    }

    // The ids of the stands of a written file, in order, each with its option callsigns.
    static std::vector<std::string> writtenStands(const fs::path& file)
    {
        // A file that does not load is recorded as a failure but does not stop the test; the list
        // then comes back empty and the caller's comparison fails as well.
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_file(file.c_str())) << file;
        std::vector<std::string> stands;
        // A stand with the options DLH1 and KLM1 becomes "A1 DLH1 KLM1", one without options just
        // "A3". A missing parkpositions element gives pugixml's empty node, over which the loop
        // runs zero times.
        for (pugi::xml_node p : doc.child("parkpositions").children("parkpos")) {
            std::string text = p.attribute("id").as_string();
            for (pugi::xml_node o : p.children("opt")) {
                text += std::string(" ") + o.attribute("cs").as_string();
            }
            stands.push_back(text);
        }
        return stands;
    }
    // The value of a named parameter in a written file. nullopt means there is no such parameter,
    // which differs from a parameter whose value is empty.
    static std::optional<std::string> parameterOf(const fs::path& file, const std::string& name)
    {
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_file(file.c_str()));
        for (pugi::xml_node p : doc.child("parameters").children("parameter")) {
            // The attribute is a C string, but name is a std::string, so this compares the
            // characters and not the pointers.
            if (p.attribute("name").as_string() == name) {
                return std::string(p.attribute("value").as_string());
            }
        }
        return std::nullopt;
    }
};

TEST_F(LearnedFileSaveTest, AFileMadeByTheProgramKeepsOnlyWhatWasLearnedAHandmadeOneEverything)
{
    struct Case {
        bool handmade;
        std::vector<std::string> written;
    };
    // Without the hand-made flag a stand is written when it has a learned option (A1) or was
    // changed itself (A3 manual, A4 radius, A5 cargo). A2 has only an archived option and A6
    // nothing, so both are left out, and A1 loses DLH1.
    const Case cases[] = {
        {false, {"A1 KLM1", "A3", "A4", "A5"}},
        {true, {"A1 DLH1 KLM1", "A2 DLH2", "A3", "A4", "A5", "A6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handmade);
        loadSchiphol();
        std::vector<Stand> stands;
        for (int i = 1; i <= 6; ++i) {
            stands.emplace_back("A" + std::to_string(i), std::vector<StandOption>{}, ztest::g_standLat + i * 0.001,
                                ztest::g_standLon, 0.0, 30.0, false, true, false);
        }
        stands[0].options = {archivedOption("DLH1"), learnedOption(2, 10, "KLM1")};  // learned and archived
        stands[1].options = {archivedOption("DLH2")};                                // archived only
        stands[2].manual = true;
        stands[3].radiusChanged = true;
        stands[4].cargoChanged = true;
        // A6: nothing of its own.
        {
            // The lock covers just the exchange of the list; the braces release it before the
            // functions that build and save the file are called.
            const std::lock_guard lock(g_standsMutex);
            g_stands = stands;
        }
        // Set after the load, so that the save sees the case's value and not the one the load
        // found.
        g_apfHandmade = c.handmade;
        g_learnChanges = 2;

        // Builds the content to be saved without writing it, so the header values and the
        // untouched g_stands can be checked before the leave empties the airport.
        const AirportFile file = gf_learnedAirportFile();
        EXPECT_EQ(file.icao, "EHAM");
        EXPECT_EQ(file.airportName, "Amsterdam Schiphol");
        EXPECT_EQ(file.publisher, "Northwind Scenery");
        EXPECT_EQ(file.altitude, -11);
        EXPECT_EQ(file.bglPath, "");
        // A hand-made file carries the current quality factors. Otherwise they are 0 here, and the
        // written file has no Qf_real parameter at all, as checked below.
        const QualityFactors now = gf_unpackQualityFactors(gf_qualityFactor());
        EXPECT_EQ(file.qfReal, c.handmade ? now.qfReal : 0);
        EXPECT_EQ(file.qfSoft, c.handmade ? now.qfSoft : 0);
        EXPECT_EQ(g_stands[0].options.size(), 2u) << "the park airport's own stands keep every option";

        gf_clearParkedAircraft();
        EXPECT_EQ(writtenStands(schipholLearnedFile()), c.written);
        EXPECT_EQ(parameterOf(schipholLearnedFile(), "Qf_real").has_value(), c.handmade);
        // Without this the second case would load the first case's learned file along with the
        // airport.
        fs::remove(schipholLearnedFile());
    }
}

TEST_F(LearnedFileSaveTest, WhatWasLearnedIsBackAtTheNextVisit)
{
    loadSchiphol();
    StandOption o = learnedOption(4, 30, "KLM1391");
    o.id = 1;
    g_stands[1].options.push_back(o);
    g_stands[2].radius = 0.03;
    g_stands[2].radiusChanged = true;
    // The count is set by hand and is what the saved message reports as "2 updates"; it matches
    // the one option and the one radius changed above.
    g_learnChanges = 2;
    g_parkParamsChanged = true;
    g_parParkingPercentage.value = 45;
    gf_clearParkedAircraft();
    ASSERT_TRUE(fs::exists(schipholLearnedFile()));
    EXPECT_EQ(statusText(), "05:47:06 \"airports/learned/thirdparty/Northwind Scenery/EHAM.xml\" saved with 2 updates "
                            "and one or more parameter changes");
    EXPECT_FALSE(g_parkParamsChanged);

    // A different value in between proves that the 45 found after the second load came from the
    // learned file and was not simply left in memory.
    g_parParkingPercentage.value = 10;
    loadSchiphol();
    ASSERT_EQ(g_stands.size(), 3u);
    ASSERT_EQ(g_stands[1].options.size(), 1u);
    const StandOption& back = g_stands[1].options[0];
    EXPECT_EQ(back.cs, "KLM1391");
    EXPECT_EQ(back.day, 4);
    EXPECT_TRUE(back.halfHours.test(30));
    EXPECT_TRUE(back.learned);
    EXPECT_TRUE(g_stands[2].radiusChanged);
    // The radius has been through the file's text, so it is compared with a tolerance and not for
    // equality.
    EXPECT_NEAR(g_stands[2].radius, 0.03, 0.0001);
    EXPECT_EQ(g_parParkingPercentage.value, 45) << "the airport's parking settings come back with it";
}

// Publisher names of the data base and of airport files may end in a dot or a
// blank ("... Inc."), which no folder name can: their learned files lie in the
// folder of the name without them, whether the airport's file is local or
// linked to the server's folder of that publisher.
TEST_F(LearnedFileSaveTest, APublisherNameEndingInADotOrABlankStillLearnsAcrossVisits)
{
    struct Case {
        const char* name;
        std::string publisher;
        std::string link;  // the link file's server path; empty: the local file
        std::string learned;
    };
    const Case cases[] = {
        {"a local file of a name ending in a dot", "Harbour Sim Inc.", "",
         "airports/learned/thirdparty/Harbour Sim Inc/EHAM.xml"},
        {"a local file of a name ending in a blank", "Harbour Sim ", "",
         "airports/learned/thirdparty/Harbour Sim/EHAM.xml"},
        {"a linked file", "Harbour Sim Inc.", "archive/thirdparty/Harbour%20Sim%20Inc./EHAM.xml",
         "airports/learned/thirdparty/Harbour Sim Inc/EHAM.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartLog();
        // Removes the previous case's learned file, and below its link file, so that a case
        // without a link really uses the local file.
        fs::remove_all("airports/learned/thirdparty");
        fs::remove(g_myThirdpartyDir() / "EHAM.txt");
        std::string file = schiphol();
        // Swaps the 17 characters of "Northwind Scenery" for the case's publisher, which may be
        // shorter or longer, and leaves the rest of the airport file alone.
        file.replace(file.find("Northwind Scenery"), std::string_view("Northwind Scenery").size(), c.publisher);
        ztest::writeFile(schipholFile(), file);
        if (!c.link.empty()) {
            // The link holds the percent-encoded path while the server is given the decoded one:
            // "Harbour%20Sim%20Inc." is served as "Harbour Sim Inc.". The dot stays in the
            // server's folder and is dropped only in the learned one.
            ztest::writeFile(g_myThirdpartyDir() / "EHAM.txt", c.link + "\n");
            serve("MSFS/archive/thirdparty/Harbour Sim Inc./EHAM.xml", file);
        }
        loadSchiphol();
        // The learned file's place is settled by the load, before anything has been saved there.
        EXPECT_EQ(g_parkAirportFile.learnedFile, fs::path(c.learned));
        StandOption o = learnedOption(4, 30, "KLM1391");
        o.id = 1;
        g_stands[1].options.push_back(o);
        g_learnChanges = 1;
        gf_clearParkedAircraft();
        EXPECT_EQ(statusText(), "05:47:06 \"" + c.learned + "\" saved with 1 update ");
        ASSERT_TRUE(fs::exists(c.learned));

        loadSchiphol();
        ASSERT_EQ(g_stands.size(), 3u);
        ASSERT_EQ(g_stands[1].options.size(), 1u);
        EXPECT_EQ(g_stands[1].options[0].cs, "KLM1391");
        // Leaves the airport again, so that the next case loads it anew and not on top of this
        // visit.
        gf_clearParkedAircraft();
    }
}

TEST_F(LearnedFileSaveTest, TheSavedMessageCountsTheUpdatesAndNamesWhatElseChanged)
{
    const fs::path path = schipholLearnedFile();
    const std::string where = "\"airports/learned/thirdparty/Northwind Scenery/EHAM.xml\"";
    struct Case {
        bool handmade;
        std::int32_t updates;
        bool parameters;
        std::string text;
    };
    // Both 1 and -1 take the singular "update", 0 and 3 the plural. The blank after the word is
    // written even when no parameter phrase follows, so the expected texts end in it.
    const Case cases[] = {
        {false, 1, false, "05:47:06 " + where + " saved with 1 update "},
        {true, 3, true, "05:47:06 handmade " + where + " saved with 3 updates and one or more parameter changes"},
        {false, 0, true, "05:47:06 " + where + " saved with 0 updates and one or more parameter changes"},
        {false, -1, false, "05:47:06 " + where + " saved with -1 update "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gf_learnedFileSavedText("05:47:06", c.handmade, path, c.updates, c.parameters), c.text);
    }
}

// A learned file made by hand holds what its user wrote, and the save writes
// back what was read of it. One that could not be read whole (a stand id given
// twice, the memory running out half way, a stand or an option the reader
// passes over) is left byte for byte as it is during the visit, and the status
// line and the log name it and say why; a whole one takes what was learned.
TEST_F(LearnedFileSaveTest, AHandmadeFileThatWasNotReadWholeIsLeftAsItWas)
{
    const std::string path = schipholLearnedFile().string();
    // The user's 25 stands, H1 to H25, one line each.
    std::vector<std::string> userStands;
    for (int i = 0; i < 25; ++i) {
        userStands.push_back(parkpos("H" + std::to_string(i + 1), ztest::g_standLat + i * 0.0005, ztest::g_standLon,
                                     20.0, R"(<opt reg="" airl="DLH" type="A320" day="3" hh="20" cs="DLH4"/>)"));
    }
    struct Case {
        const char* name;
        std::function<void(std::vector<std::string>&)> edit;  // the user's slip
        // The reader runs out of memory after that many stands of a file (Schiphol's own has three); -1: never.
        std::int32_t memoryAfterStands;
        std::string why;                 // empty: the file is read whole and saved
        bool meta = true;                // false: the file has no meta block, which the reader refuses
    };
    // The edits count from 0: l[10] is H11, and inserting it at position 11 puts its copy right
    // behind it. A case with a reason expects an untouched file; the last one, with an empty
    // reason, is the counter-check that an intact file is saved.
    const Case cases[] = {
        {"a stand line repeated after the eleventh stand",
         [](std::vector<std::string>& l) { l.insert(l.begin() + 11, l[10]); }, -1,
         "94: Parking position H11 appears more than once?"},
        {"the memory running out after the eleventh stand", [](std::vector<std::string>&) {}, 11, "std::bad_alloc"},
        {"a stand without a valid position",
         [](std::vector<std::string>& l) { l[4] = R"(<parkpos id="H5" latitude="nan" longitude="4.76" radius="20"/>)"; },
         -1, "1 stand without a valid position or radius passed over"},
        {"a towing vehicle's option",
         [](std::vector<std::string>& l) {
             // Replacing 0 characters is an insertion: the towing option goes in just before the
             // closing tag of H7, behind its DLH option.
             l[6].replace(l[6].find("</parkpos>"), 0, R"(<opt reg="" airl="TOW" type="TUG" day="1" hh="3" cs="TOW 12"/>)");
         },
         -1, "1 towing option passed over"},
        {"no meta block", [](std::vector<std::string>&) {}, -1, "its meta data was refused", false},
        {"a file read whole", [](std::vector<std::string>&) {}, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartLog();
        std::vector<std::string> lines = userStands;
        c.edit(lines);
        std::string stands;
        for (const std::string& l : lines) {
            stands += l;
        }
        ztest::writeFile(schipholLearnedFile(),
                         apfText(parameter("airport_name", "Amsterdam Schiphol") +
                                     parameter("publisher", "Northwind Scenery") + parameter("handmade", "true"),
                                 stands, c.meta));
        const std::string before = ztest::readFile(schipholLearnedFile());

        // The limit is active only during the load. With 11, Schiphol's own file with its three
        // stands is still read, and the learned file breaks off after H11.
        gf_failStandReadsAfterForTest(c.memoryAfterStands);
        loadSchiphol();
        gf_failStandReadsAfterForTest(-1);
        ASSERT_EQ(g_apfHandmade.load(), c.meta) << "a refused file leaves the archived stands";
        const std::string notWhole = "Learned file \"" + path + "\" not read whole (" + c.why +
                                     "): nothing is saved into it during this visit";
        // Works both ways: the warning has to be in the log when the case has a reason and has to
        // be absent when the file was read whole.
        EXPECT_EQ(logHas("===> " + notWhole), !c.why.empty());

        // Live traffic learns one option, and the airport is left.
        TrafficIdentity identity;
        identity.callsign = "KLM1";
        identity.learnCs = "KLM1";
        identity.registration = "PH-BXA";
        identity.airline = "KLM";
        identity.type = "B738";
        AircraftRecord klm = gf_aircraftFromTraffic(identity);
        klm.key = 0x484506;
        // The option goes to the first stand, which the whole-file case confirms below with "H1
        // DLH4 KLM1".
        ASSERT_TRUE(gf_addRealOption(1, klm, false, gf_currentWeekSlot(), false));
        // Learning goes on in every case, even when the learned file was not read whole; what is
        // held back is the save.
        ASSERT_EQ(g_learnChanges, 1);
        // LEARN_SOFT is switched off at a well-learned airport of 20 stands or more.
        const bool parameters = g_parkParamsChanged;
        // The parameter flag was copied just before this call because a leave that saves clears
        // it, and the expected status text depends on it.
        gf_clearParkedAircraft();

        if (c.why.empty()) {
            EXPECT_EQ(statusText(), gf_learnedFileSavedText("05:47:06", true, path, 1, parameters));
            const std::vector<std::string> written = writtenStands(schipholLearnedFile());
            ASSERT_EQ(written.size(), 25u);
            EXPECT_EQ(written[0], "H1 DLH4 KLM1");
            // The last stand, with nothing learned, is still there: a hand-made file is written
            // with its unchanged stands too.
            EXPECT_EQ(written[24], "H25 DLH4");
        } else {
            EXPECT_EQ(ztest::readFile(schipholLearnedFile()), before) << "byte for byte";
            const std::string leftText = std::string("05:47:06") + (c.meta ? " handmade" : "") + " \"" + path +
                                         "\" left as it was, not read whole (" + c.why + "): 1 update" +
                                         (parameters ? " and one or more parameter changes" : "") + " not saved";
            EXPECT_EQ(statusText(), leftText);
            EXPECT_TRUE(logHas(leftText));
        }
        EXPECT_FALSE(fs::exists(schipholLearnedFile().parent_path() / "EHAM.0.xml")) << "no copy is needed";
        // The count goes back to 0 even though nothing was saved, so these changes do not carry
        // over to the next airport.
        EXPECT_EQ(g_learnChanges, 0);
        EXPECT_EQ(parkAirportCode(), "") << "the leave goes on";
        fs::remove(schipholLearnedFile());
    }
}

TEST_F(LearnedFileSaveTest, AWriteThatFailsHalfWayLeavesTheOldLearnedFileWhole)
{
    // The first visit makes a valid learned file, which the failing save of the second visit must
    // not damage.
    loadSchiphol();
    StandOption o = learnedOption(1, 12, "KLM1");
    o.id = 1;
    g_stands[0].options.push_back(o);
    g_learnChanges = 1;
    gf_clearParkedAircraft();
    const std::string before = ztest::readFile(schipholLearnedFile());
    ASSERT_FALSE(before.empty());

    loadSchiphol();
    // Forty more options make the new content clearly longer than the old file, so that a limit of
    // half the old size is reached in the middle of the writing.
    for (int i = 0; i < 40; ++i) {
        StandOption more = learnedOption(2, i, "DLH" + std::to_string(i));
        more.id = i + 2;
        g_stands[1].options.push_back(more);
    }
    g_learnChanges = 40;
    gf_failFileWritesAfterForTest(static_cast<std::int64_t>(before.size() / 2));
    gf_clearParkedAircraft();
    // Switched off before the checks, so nothing after the leave runs into the limit.
    gf_failFileWritesAfterForTest(-1);

    EXPECT_EQ(ztest::readFile(schipholLearnedFile()), before) << "byte for byte";
    // Counts the entries of the publisher's folder: 1 is EHAM.xml itself, and a temporary file
    // left by the broken write would make it 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(schipholLearnedFile().parent_path()), fs::directory_iterator()), 1)
        << "no temporary file is left";
    EXPECT_EQ(statusText(),
              "05:47:06 saving \"airports/learned/thirdparty/Northwind Scenery/EHAM.xml\" did not succeed");
    const std::vector<std::string> lines = logLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.starts_with("===> learned file of EHAM not saved: ") && l.find("No space left on device") != l.npos;
    }));
    EXPECT_EQ(g_learnChanges, 0) << "the changes are given up as after a save";
    EXPECT_EQ(parkAirportCode(), "") << "the leave goes on";
    EXPECT_FALSE(g_apfLoaded);
}

TEST_F(LearnedFileSaveTest, ASaveWithNoPlaceToGoIsReportedAndTheLeaveGoesOn)
{
    struct Case {
        const char* name;
        bool blockFolder;       // a plain file where the learned file's folders go
        bool noLearnedPath;     // the file's location gives no learned file
        const char* status;
        const char* why;
    };
    const Case cases[] = {
        {"its folder cannot be made", true, false,
         "05:47:06 saving \"airports/learned/thirdparty/Northwind Scenery/EHAM.xml\" did not succeed",
         "===> learned file of EHAM not saved: create_directory airports/learned/thirdparty/Northwind Scenery: "},
        {"no learned file for its location", false, true, "05:47:06 saving the learned file of EHAM did not succeed",
         "===> learned file of EHAM not saved: the location of the airport file of EHAM gives no place in the "
         "learned folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all("airports/learned/thirdparty");
        if (c.blockFolder) {
            // A plain file in the place of the folder makes creating the publisher's folder below
            // it fail.
            ztest::writeFile("airports/learned/thirdparty", "not a folder");
        }
        loadSchiphol();
        if (c.noLearnedPath) {
            // Has to come after the load, which sets this path. With the path empty, the status
            // names the airport instead of a file.
            g_parkAirportFile.learnedFile.clear();
        }
        g_learnChanges = 1;
        gf_clearParkedAircraft();
        EXPECT_EQ(statusText(), c.status);
        const std::vector<std::string> lines = logLines();
        // Only the beginning is compared, because the system's own error text, which follows the
        // folder's name in the first case, differs between platforms.
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&](const std::string& l) { return l.starts_with(c.why); }));
        EXPECT_EQ(parkAirportCode(), "");
        EXPECT_FALSE(g_apfLoaded);
        EXPECT_EQ(g_learnChanges, 0);
        // remove_all takes away a plain file as well as a folder, so the blocking file is gone
        // before the next case.
        fs::remove_all("airports/learned/thirdparty");
    }
}

TEST_F(LearnedFileSaveTest, NothingIsSavedWithoutChangesOrWithoutALoadedFile)
{
    loadSchiphol();
    gf_clearParkedAircraft();
    EXPECT_FALSE(fs::exists(schipholLearnedFile())) << "nothing learned, no setting changed";

    ASSERT_TRUE(gf_setParkAirport("EHAM"));  // chosen, not loaded
    // Both marks are set, so the only thing that can hold the save back here is that no airport
    // file is loaded.
    g_learnChanges = 3;
    g_parkParamsChanged = true;
    gf_leaveParkAirport();
    EXPECT_FALSE(fs::exists(schipholLearnedFile()));
    EXPECT_EQ(parkAirportCode(), "");
}

}  // namespace
