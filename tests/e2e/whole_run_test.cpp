// The whole job on the demo's embedded default, checked from what the stand-in
// simulator traced and held and what the stand-in service saw: aircraft created
// with their airline's liveries, flown through their received positions,
// landing onto a stand and leaving one, statics on the stands, the learned file
// saved, and after the window's close (and after the restart halfway) no AI
// object left and the RealTraffic session ended. One run serves every check
// (whole_run.h); ctest runs them in one process.

#include "whole_run.h"

#include "airports/files/parking_file_reader.h"
#include "airports/files/stand.h"
#include "foundation/geo.h"
#include "rt_scenario.h"
#include "support/test_env.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ztest::e2e::RunResult;
using ztest::e2e::TraceRow;

// What the run can show only once the program does it: a check that needs one
// of these skips, naming it, until it is built, and its flag turns true here
// when it lands.
constexpr bool g_liveryScanBuilt = true;      // the livery scan of the installed packages and livery matching
constexpr bool g_motionBuilt = true;          // flying the received positions, take-off and landing
constexpr bool g_groundMovementBuilt = true;  // taxiing, push back, taking and leaving a stand
constexpr bool g_parkAirportBuilt = true;     // choosing and loading the park airport, saving its learned file

// The motion's bound: a received point farther than this from its aircraft's
// traced track means the motion is broken (its goals are far lower and printed).
constexpr double g_motionBoundAirM = 200;
constexpr double g_motionGoalMedianM = 5;
constexpr double g_motionGoalLargestAirM = 30;
// A received point is compared with the track from a little before it (re-timing)
// to well after it (the program shows a point at its due time, a few seconds later).
constexpr double g_matchBeforeS = 30;
constexpr double g_matchAfterS = 120;
// A point received less than this before its aircraft left the simulator may
// never have been flown (the program flies points about half a minute late):
// it is not compared.
constexpr double g_flownWithinS = 60;
// The service replays its arrivals and departures: records of one aircraft
// this far apart (seconds) belong to two of its flights. The program keeps an
// arrival parked on its stand and rightly ignores its next approach, so a
// traced aircraft is compared with the flight it was created for only.
constexpr double g_replayGapS = 60;
// A traced step may exceed the aircraft's fastest received speed by this share
// (accelerating along a curve) plus the margin.
constexpr double g_stepSpeedShare = 1.5;
constexpr double g_stepMarginM = 10;
constexpr double g_metresPerNm = 1852;
constexpr double g_ktToMs = g_metresPerNm / 3600;
constexpr double g_standMarginM = 10;   // an aircraft on a stand stands within its radius and this
constexpr std::int64_t g_parkedStillS = 60;  // standing still this long on a stand is parked there
constexpr double g_stillStepM = 0.5;     // a step under this in a second is standing still
constexpr double g_simulatedTrafficS = 20 * 60;

const RunResult& lf_run()
{
    const RunResult& r = ztest::e2e::gf_wholeRun();
    return r;
}

bool lf_isStatic(const TraceRow& row)
{
    return !row.tail.empty() && row.tail.back() == '*';
}

double lf_distanceM(double lat1, double lon1, double lat2, double lon2)
{
    return gf_distanceNm(LatLon{lat1, lon1}, LatLon{lat2, lon2}) * g_metresPerNm;
}

// The distance from a point to the segment a-b, on a flat projection around the point.
double lf_segmentDistanceM(double lat, double lon, const TraceRow& a, const TraceRow& b)
{
    constexpr double metresPerDegree = 60 * g_metresPerNm;
    const double k = std::cos(lat * std::numbers::pi / 180);
    const double ax = (a.lon - lon) * k, ay = a.lat - lat;
    const double dx = (b.lon - a.lon) * k, dy = b.lat - a.lat;
    const double length2 = dx * dx + dy * dy;
    const double u = length2 == 0 ? 0 : std::clamp(-(ax * dx + ay * dy) / length2, 0.0, 1.0);
    return std::hypot(ax + u * dx, ay + u * dy) * metresPerDegree;
}

// Every traced object's rows in time order, by object id.
std::map<std::uint32_t, std::vector<TraceRow>> lf_tracks(bool statics)
{
    std::map<std::uint32_t, std::vector<TraceRow>> tracks;
    for (const TraceRow& row : lf_run().trace) {
        if (lf_isStatic(row) == statics) {
            tracks[row.object].push_back(row);
        }
    }
    return tracks;
}

std::int64_t lf_unixOf(const TraceRow& row)
{
    return ztest::e2e::g_startUnix + row.second;
}

// The stands of the park airport: every parking file of Schiphol the program
// could load, the download server's and those its add-on airport scan made
// (learned files name the stands without their positions).
std::vector<Stand> lf_schipholStands()
{
    std::vector<Stand> stands;
    for (const fs::path& folder : {lf_run().root / "downloads" / "MSFS" / "archive", lf_run().work / "airports"}) {
        std::error_code ec;
        for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
            const std::string name = entry.path().filename().string();
            if (!entry.is_regular_file() || !name.starts_with("EHAM") || entry.path().extension() != ".xml" ||
                entry.path().string().find("/learned") != std::string::npos) {
                continue;
            }
            pugi::xml_document doc;
            std::vector<Stand> ofFile;
            if (doc.load_file(entry.path().c_str())) {
                try {
                    gf_readParkPositions(doc, ofFile, entry.path().string());
                } catch (const std::exception&) {
                    continue;  // a file the program itself refuses holds no stand for it either
                }
            }
            stands.insert(stands.end(), ofFile.begin(), ofFile.end());
        }
    }
    return stands;
}

// The stand the position lies on (within its radius and the margin), or nullptr.
const Stand* lf_standAt(const std::vector<Stand>& stands, double lat, double lon)
{
    const Stand* best = nullptr;
    double bestM = std::numeric_limits<double>::max();
    for (const Stand& s : stands) {
        const double d = lf_distanceM(lat, lon, s.lat, s.lon);
        if (d <= s.radius * g_metresPerNm + g_standMarginM && d < bestM) {
            best = &s;
            bestM = d;
        }
    }
    return best;
}

// A stretch of a track standing still on the ground for at least g_parkedStillS.
struct StillStretch {
    std::size_t first = 0;
    std::size_t last = 0;
};
std::vector<StillStretch> lf_stillStretches(const std::vector<TraceRow>& rows)
{
    std::vector<StillStretch> out;
    std::size_t start = 0;
    for (std::size_t i = 1; i <= rows.size(); ++i) {
        const bool still = i < rows.size() && rows[i].onGround && rows[i - 1].onGround &&
                           lf_distanceM(rows[i].lat, rows[i].lon, rows[i - 1].lat, rows[i - 1].lon) < g_stillStepM;
        if (!still) {
            if (rows[i - 1].second - rows[start].second >= g_parkedStillS) {
                out.push_back({start, i - 1});
            }
            start = i;
        }
    }
    return out;
}

class WholeRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        const RunResult& r = lf_run();
        if (!r.ran) {
            GTEST_FAIL() << "the run could not be made: " << r.failure;
        }
    }
    static const RunResult& run() { return lf_run(); }
};

TEST_F(WholeRun, TheProgramRunsTwentySimulatedMinutesRestartsOnceAndEndsOnTheClose)
{
    const RunResult& r = run();
    EXPECT_EQ(r.exitCode, 0);
    ASSERT_FALSE(r.trace.empty()) << "the simulator traced no AI object";
    const auto first = std::min_element(r.trace.begin(), r.trace.end(),
                                        [](const TraceRow& a, const TraceRow& b) { return a.second < b.second; });
    EXPECT_GE(r.endSimSeconds - static_cast<double>(first->second), g_simulatedTrafficS)
        << "simulated minutes of traffic";
    const auto index = [&](const std::string& line) {
        const auto it = std::find(r.log.begin(), r.log.end(), line);
        return it == r.log.end() ? std::ptrdiff_t{-1} : it - r.log.begin();
    };
    const std::ptrdiff_t restart = index("Exiting: RESTART_IPP");
    const std::ptrdiff_t close = index("Exiting: USER CLOSED SIM");
    EXPECT_NE(restart, -1) << "the typed Community path restarted the program";
    EXPECT_GT(close, restart) << "the close came after the restart";
    EXPECT_GT(index("User closed Zavik"), close);
    for (const std::string& line : r.log) {
        EXPECT_FALSE(line.starts_with("Error ")) << line;
        // The simulator was there from the start to the close: it never failed a request.
        EXPECT_EQ(line.find("SimConnect request"), std::string::npos) << line;
    }
}

// Every text the window drew in the run, the statuses of the parking and the
// demo airport's long name among them, as a user sees it: no box glyph of a
// control character, no text running into the next one of its line.
TEST_F(WholeRun, TheWindowsTextsHoldNoControlCharacterAndNoneRunsIntoTheNext)
{
    const RunResult& r = run();
    EXPECT_GT(r.paints, 100U) << "the window was painted through the run";
    EXPECT_EQ(r.paintFaults, std::vector<std::string>{});
}

// What the live aircraft created in a part of the run wore.
struct LiveryCheck {
    std::set<std::string> callsigns;
    std::set<std::string> airlines;
    std::set<std::string> types;
};

// Every live aircraft first traced in [fromS, toS) wears an installed livery,
// and one of its airline and type where one is installed.
LiveryCheck lf_checkLiveries(double fromS, double toS)
{
    const RunResult& r = lf_run();
    std::set<std::string> titles;
    std::set<std::pair<std::string, std::string>> airlineTypes;
    for (const auto& l : r.liveries) {
        titles.insert(l.title);
        airlineTypes.insert({l.airline, l.type});
    }
    std::map<std::string, std::string> typeOf;  // callsign -> type, as the service sends them
    for (const standin::ScenarioAircraft& a : standin::gf_defaultRtScenario().aircraft) {
        typeOf[a.callsign] = a.type;
    }
    LiveryCheck seen;
    for (const auto& [object, rows] : lf_tracks(false)) {
        const TraceRow& row = rows.front();
        if (static_cast<double>(row.second) < fromS || static_cast<double>(row.second) >= toS) {
            continue;
        }
        EXPECT_TRUE(titles.contains(row.title)) << row.tail << " got " << row.title << ", which is not installed";
        const auto type = typeOf.find(row.tail);
        if (type == typeOf.end()) {
            ADD_FAILURE() << row.tail << " is no aircraft the service sent";
            continue;
        }
        const std::string airline = row.tail.substr(0, 3);
        seen.callsigns.insert(row.tail);
        seen.airlines.insert(airline);
        seen.types.insert(type->second);
        if (!airlineTypes.contains({airline, type->second})) {
            continue;
        }
        // An airline's own livery of the type is installed: the aircraft wears one of them.
        const bool own = std::any_of(r.liveries.begin(), r.liveries.end(), [&](const auto& l) {
            return l.title == row.title && l.airline == airline && l.type == type->second;
        });
        EXPECT_TRUE(own) << row.tail << " (" << airline << " " << type->second << ") got " << row.title;
    }
    return seen;
}

TEST_F(WholeRun, AircraftAreCreatedWithTheLiveriesOfTheirAirlineAndType)
{
    ASSERT_FALSE(run().liveries.empty()) << "no installed livery in output/LiveriesScanned.xml";
    const LiveryCheck seen = lf_checkLiveries(0, ztest::e2e::g_restartAtS);
    EXPECT_GE(seen.callsigns.size(), 6U) << "live aircraft created before the restart";
    EXPECT_GE(seen.airlines.size(), 4U);
    EXPECT_GE(seen.types.size(), 4U);
}

TEST_F(WholeRun, AfterTheRestartTheAircraftWearInstalledLiveriesAgain)
{
    if (!g_liveryScanBuilt) {
        GTEST_SKIP() << "needs the livery scan: the typed Community path restarts with a rescan, and without one "
                        "the aircraft after the restart wear the placeholder livery";
    }
    const LiveryCheck seen = lf_checkLiveries(run().atRestart.simSeconds, run().endSimSeconds + 1);
    EXPECT_GE(seen.callsigns.size(), 6U) << "live aircraft created after the restart";
}

TEST_F(WholeRun, AtTheRestartAndAtTheCloseNoAiObjectIsLeftAndTheSessionIsEnded)
{
    const RunResult& r = run();
    EXPECT_GT(r.beforeRestart.aiObjects, 0U) << "aircraft were there to remove";
    EXPECT_EQ(r.beforeRestart.sessions, 1U);
    ASSERT_TRUE(r.atRestart.taken) << "the restart counted down";
    EXPECT_EQ(r.atRestart.aiObjects, 0U) << "AI objects left in the simulator at the restart";
    EXPECT_EQ(r.atRestart.sessions, 0U) << "the session was ended before the restart";
    EXPECT_EQ(r.atEnd.aiObjects, 0U) << "AI objects left in the simulator after the close";
    EXPECT_EQ(r.atEnd.sessions, 0U) << "the session was ended at the close";
    EXPECT_EQ(r.logins, 2U) << "one session before the restart and one after";
    EXPECT_EQ(r.logouts, 2U);
}

// The time of the last record of the flight an aircraft created at createdAt
// was made for: records in time order, a flight ends where they pause for
// longer than the service's replay leaves between two flights.
double lf_flightEnd(const std::vector<const standin::RtServedPosition*>& points, double createdAt)
{
    auto it = std::find_if(points.begin(), points.end(), [&](const auto* p) { return p->timeS >= createdAt; });
    if (it == points.end()) {
        return createdAt;
    }
    while (std::next(it) != points.end() && (*std::next(it))->timeS - (*it)->timeS <= g_replayGapS) {
        ++it;
    }
    return (*it)->timeS;
}

TEST_F(WholeRun, AircraftMoveThroughTheirReceivedPositionsWithinTheMotionsBound)
{
    if (!g_motionBuilt) {
        GTEST_SKIP() << "needs the motion along the received positions (created aircraft stand where they were made)";
    }
    const RunResult& r = run();
    std::map<std::string, std::vector<const standin::RtServedPosition*>> received;
    for (const standin::RtServedPosition& p : r.served) {
        received[p.callsign].push_back(&p);
    }
    for (auto& [callsign, points] : received) {
        std::sort(points.begin(), points.end(), [](const auto* a, const auto* b) { return a->timeS < b->timeS; });
    }
    std::vector<double> air;
    std::vector<double> ground;
    for (const auto& [object, rows] : lf_tracks(false)) {
        const std::string& callsign = rows.front().tail;
        const auto createdAt = static_cast<double>(lf_unixOf(rows.front()));
        const double comparedUntil = std::min(static_cast<double>(lf_unixOf(rows.back())) - g_flownWithinS,
                                              lf_flightEnd(received[callsign], createdAt));
        double fastestKt = 0;
        for (const standin::RtServedPosition* p : received[callsign]) {
            fastestKt = std::max(fastestKt, p->groundSpeedKt);
            const double t = p->timeS;
            if (t < createdAt || t > comparedUntil) {
                continue;  // received while the aircraft was not in the simulator, or not for this flight of it
            }
            double best = std::numeric_limits<double>::max();
            for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
                const auto u = static_cast<double>(lf_unixOf(rows[i]));
                if (u >= t - g_matchBeforeS && u <= t + g_matchAfterS) {
                    best = std::min(best, lf_segmentDistanceM(p->lat, p->lon, rows[i], rows[i + 1]));
                }
            }
            if (best < std::numeric_limits<double>::max()) {
                (p->onGround ? ground : air).push_back(best);
            }
        }
        for (std::size_t i = 1; i < rows.size(); ++i) {
            const double seconds = static_cast<double>(rows[i].second - rows[i - 1].second);
            const double step = lf_distanceM(rows[i - 1].lat, rows[i - 1].lon, rows[i].lat, rows[i].lon);
            EXPECT_LE(step, seconds * (fastestKt * g_ktToMs * g_stepSpeedShare) + g_stepMarginM)
                << callsign << " jumps at second " << rows[i].second;
        }
    }
    ASSERT_FALSE(air.empty()) << "no received point in the air lies within an aircraft's traced life";
    const auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    const double largestAir = *std::max_element(air.begin(), air.end());
    std::cout << fmt::format("motion error in the air: median {:.1f} m (goal {} m), largest {:.1f} m (goal {} m) "
                             "over {} points\n",
                             median(air), g_motionGoalMedianM, largestAir, g_motionGoalLargestAirM, air.size());
    if (!ground.empty()) {
        std::cout << fmt::format("motion error on the ground: median {:.1f} m, largest {:.1f} m over {} points\n",
                                 median(ground), *std::max_element(ground.begin(), ground.end()), ground.size());
    }
    EXPECT_LT(largestAir, g_motionBoundAirM);
}

// Landings that end parked on a stand, and departures that stand on a stand and then fly.
struct StandUse {
    int landedOnStand = 0;
    int departedFromStand = 0;
};
StandUse lf_standUse()
{
    const std::vector<Stand> stands = lf_schipholStands();
    EXPECT_FALSE(stands.empty()) << "no parking file of Schiphol";
    StandUse use;
    for (const auto& [object, rows] : lf_tracks(false)) {
        const auto airborne = std::find_if(rows.begin(), rows.end(), [](const TraceRow& t) { return !t.onGround; });
        if (airborne == rows.end()) {
            continue;
        }
        for (const StillStretch& s : lf_stillStretches(rows)) {
            const TraceRow& at = rows[s.first];
            if (lf_standAt(stands, at.lat, at.lon) == nullptr) {
                continue;
            }
            if (at.second > airborne->second) {
                ++use.landedOnStand;
            }
            if (std::any_of(rows.begin() + static_cast<std::ptrdiff_t>(s.last), rows.end(),
                            [](const TraceRow& t) { return !t.onGround; })) {
                ++use.departedFromStand;
            }
        }
    }
    return use;
}

TEST_F(WholeRun, AnArrivalLandsAndParksOnAStand)
{
    if (!g_motionBuilt || !g_groundMovementBuilt || !g_parkAirportBuilt) {
        GTEST_SKIP() << "needs the motion with landing, the ground movement to a stand and the park airport chosen "
                        "on the ground (ground records are accepted only then)";
    }
    EXPECT_GE(lf_standUse().landedOnStand, 1);
}

TEST_F(WholeRun, ADepartureLeavesAStandAndTakesOff)
{
    if (!g_motionBuilt || !g_groundMovementBuilt || !g_parkAirportBuilt) {
        GTEST_SKIP() << "needs the ground movement from a stand, take-off and the park airport chosen on the ground";
    }
    EXPECT_GE(lf_standUse().departedFromStand, 1);
}

// The roll-out of an arrival and its end: from the touchdown (or, for one first
// seen in its roll-out, its first ground point) until it turns off the runway,
// and after it reached its last received point, it stays on the ground and is
// never faster than the received point it started from, plus a margin.
constexpr double g_rollOutMarginKt = 5;
// Speeds are taken over three traced seconds: over one, the step out of the
// creation's hold (the data runs on while a new aircraft settles) and the
// data's own spacing (about 1.1 s a record) read a few knots high.
constexpr std::size_t g_speedWindowRows = 3;
constexpr double g_takeoffRollKt = 43;       // a ground point this fast is in a roll, not taxiing
constexpr double g_offRunwayDeg = 15;        // a turn this large from the roll's heading leaves the runway
constexpr double g_reachedPointM = 30;       // a track passing this near a point reached it

// The callsigns of the scenario's flights whose track ends on the ground after
// rolling: arrivals (first seen in the air or in their roll-out), or, with
// rejected set, rejected take-offs (first seen on the ground slower than a roll).
std::set<std::string> lf_rolledOutCallsigns(bool rejected)
{
    const standin::RtScenario scenario = standin::gf_defaultRtScenario();
    std::set<std::string> callsigns;
    for (const standin::ScenarioAircraft& a : scenario.aircraft) {
        bool rolled = false;
        std::optional<standin::AircraftState> first;
        std::optional<standin::AircraftState> last;
        for (const standin::TrackSample& t : a.track) {
            last = standin::gf_aircraftStateAt(a, a.startS + t.tS, scenario.airport.elevationFt);
            first = first ? first : last;
            rolled = rolled || (last && last->onGround && last->groundSpeedKt >= g_takeoffRollKt);
        }
        const bool startsSlowOnTheGround = first && first->onGround && first->groundSpeedKt < g_takeoffRollKt;
        if (rolled && last && last->onGround && startsSlowOnTheGround == rejected) {
            callsigns.insert(a.callsign);
        }
    }
    return callsigns;
}
std::set<std::string> lf_arrivalCallsigns()
{
    return lf_rolledOutCallsigns(false);
}

// The served records of the flight an aircraft created at createdAt was made for,
// in time order: they pause for no longer than a replay leaves between two flights.
std::vector<const standin::RtServedPosition*> lf_flightOf(const std::vector<const standin::RtServedPosition*>& points,
                                                         double createdAt)
{
    const auto at = std::find_if(points.begin(), points.end(), [&](const auto* p) { return p->timeS >= createdAt; });
    if (at == points.end()) {
        return {};
    }
    auto first = at;
    while (first != points.begin() && (*first)->timeS - (*std::prev(first))->timeS <= g_replayGapS) {
        --first;
    }
    auto last = at;
    while (std::next(last) != points.end() && (*std::next(last))->timeS - (*last)->timeS <= g_replayGapS) {
        ++last;
    }
    return {first, std::next(last)};
}

// The served ground record nearest a traced position, or nullptr.
const standin::RtServedPosition* lf_nearestGroundRecord(const std::vector<const standin::RtServedPosition*>& flight,
                                                        const TraceRow& row)
{
    const standin::RtServedPosition* best = nullptr;
    double bestM = std::numeric_limits<double>::max();
    for (const auto* p : flight) {
        const double d = lf_distanceM(p->lat, p->lon, row.lat, row.lon);
        if (p->onGround && d < bestM) {
            best = p;
            bestM = d;
        }
    }
    return best;
}

double lf_speedKt(const TraceRow& from, const TraceRow& to)
{
    const auto seconds = static_cast<double>(to.second - from.second);
    return seconds <= 0 ? 0 : lf_distanceM(from.lat, from.lon, to.lat, to.lon) / seconds / g_ktToMs;
}

// Rows [from, to) stay on the ground and, from the row before from on, run no
// faster than a speed plus the margin; a failure names the part and the first
// second it shows.
void lf_expectRollingNoFasterThan(const std::vector<TraceRow>& rows, std::size_t from, std::size_t to, double kt,
                                  const char* part)
{
    std::optional<std::size_t> climbs;
    std::optional<std::size_t> faster;
    const std::size_t first = std::max<std::size_t>(from, 1);
    const auto windowStart = [first](std::size_t i) { return std::max(first - 1, i - std::min(i, g_speedWindowRows)); };
    for (std::size_t i = first; i < to; ++i) {
        if (!climbs && !rows[i].onGround) {
            climbs = i;
        }
        const bool fullWindow = i - windowStart(i) == g_speedWindowRows || i + 1 == to;
        if (!faster && fullWindow && lf_speedKt(rows[windowStart(i)], rows[i]) > kt + g_rollOutMarginKt) {
            faster = i;
        }
    }
    EXPECT_FALSE(climbs.has_value()) << rows.front().tail << " leaves the ground " << part << " at second "
                         << rows[climbs.value_or(0)].second;
    EXPECT_FALSE(faster.has_value()) << rows.front().tail << " " << part << " runs at "
                         << (faster ? lf_speedKt(rows[windowStart(*faster)], rows[*faster]) : 0)
                         << " kt at second " << rows[faster.value_or(0)].second << ", above " << kt << " kt";
}

// The row where the track, passing near a received point after it was sent, came
// nearest to it; rows.size() when it never came near.
std::size_t lf_rowReaching(const std::vector<TraceRow>& rows, const standin::RtServedPosition& point)
{
    const auto toPoint = [&point, &rows](std::size_t i) {
        return lf_distanceM(point.lat, point.lon, rows[i].lat, rows[i].lon);
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto t = static_cast<double>(lf_unixOf(rows[i]));
        if (t >= point.timeS && t <= point.timeS + g_matchAfterS && toPoint(i) <= g_reachedPointM &&
            (i + 1 == rows.size() || toPoint(i + 1) >= toPoint(i))) {
            return i;
        }
    }
    return rows.size();
}

// Every served record by callsign, in time order.
std::map<std::string, std::vector<const standin::RtServedPosition*>> lf_receivedByCallsign()
{
    std::map<std::string, std::vector<const standin::RtServedPosition*>> received;
    for (const standin::RtServedPosition& p : lf_run().served) {
        received[p.callsign].push_back(&p);
    }
    for (auto& [callsign, points] : received) {
        std::sort(points.begin(), points.end(), [](const auto* a, const auto* b) { return a->timeS < b->timeS; });
    }
    return received;
}

TEST_F(WholeRun, ArrivalsRollOutWithoutClimbingOrSpeedingUpAlsoWhenTheirDataEnds)
{
    if (!g_motionBuilt || !g_parkAirportBuilt) {
        GTEST_SKIP() << "needs the motion with landing and the park airport chosen (ground records are accepted "
                        "only then)";
    }
    const std::set<std::string> arrivals = lf_arrivalCallsigns();
    ASSERT_TRUE(arrivals.contains("KLM1027")) << "the arrival first seen in its roll-out";
    auto received = lf_receivedByCallsign();
    std::size_t rollOuts = 0;
    std::size_t dataEnds = 0;
    std::set<std::string> rolledOut;
    for (const auto& [object, rows] : lf_tracks(false)) {
        const std::string& callsign = rows.front().tail;
        if (!arrivals.contains(callsign)) {
            continue;
        }
        const auto flight = lf_flightOf(received[callsign], static_cast<double>(lf_unixOf(rows.front())));
        if (flight.empty()) {
            continue;
        }
        // The touchdown, or the first traced second when it was created on the ground.
        std::size_t start = 0;
        while (start < rows.size() && !rows[start].onGround) {
            ++start;
        }
        if (start < rows.size()) {
            const standin::RtServedPosition* from = lf_nearestGroundRecord(flight, rows[start]);
            if (from != nullptr && from->groundSpeedKt >= g_takeoffRollKt) {
                std::size_t end = start + 1;
                const auto onRunway = [&start, &track = rows](std::size_t i) {
                    return std::abs(std::remainder(track[i].headingDeg - track[start].headingDeg, 360.0)) <
                           g_offRunwayDeg;
                };
                while (end < rows.size() && onRunway(end)) {
                    ++end;
                }
                lf_expectRollingNoFasterThan(rows, start + 1, end, from->groundSpeedKt, "in its roll-out");
                ++rollOuts;
                rolledOut.insert(callsign);
            }
        }
        const standin::RtServedPosition& last = *flight.back();
        const std::size_t reached = lf_rowReaching(rows, last);
        if (reached < rows.size() && last.onGround) {
            lf_expectRollingNoFasterThan(rows, reached + 1, rows.size(), last.groundSpeedKt, "after its data ended");
            ++dataEnds;
        }
    }
    std::cout << fmt::format("arrivals: {} roll-outs checked, {} data ends checked\n", rollOuts, dataEnds);
    EXPECT_TRUE(rolledOut.contains("KLM1027")) << "the arrival first seen in its roll-out rolled out";
    EXPECT_GE(rolledOut.size(), 2U) << "landings from the air rolled out too";
}

// A rejected take-off (its take-off roll's speeds fall off, its data ends while it
// rolls) never leaves the ground, is never faster than its fastest received
// point, and after its last point never faster than that one, plus the margin.
TEST_F(WholeRun, ARejectedTakeoffStaysOnTheGroundAndSlowsAlsoWhenItsDataEnds)
{
    if (!g_motionBuilt || !g_parkAirportBuilt) {
        GTEST_SKIP() << "needs the motion with take-off and landing and the park airport chosen (ground records "
                        "are accepted only then)";
    }
    const std::set<std::string> rejected = lf_rolledOutCallsigns(true);
    ASSERT_TRUE(rejected.contains("KLM1039")) << "the scenario's rejected take-off";
    auto received = lf_receivedByCallsign();
    std::size_t flights = 0;
    std::size_t dataEnds = 0;
    for (const auto& [object, rows] : lf_tracks(false)) {
        const std::string& callsign = rows.front().tail;
        if (!rejected.contains(callsign)) {
            continue;
        }
        const auto flight = lf_flightOf(received[callsign], static_cast<double>(lf_unixOf(rows.front())));
        if (flight.empty()) {
            continue;
        }
        double fastestKt = 0;
        for (const auto* p : flight) {
            fastestKt = std::max(fastestKt, p->groundSpeedKt);
        }
        // From its first traced second on the ground: the simulator holds a new object above it until
        // the program's first position.
        std::size_t start = 0;
        while (start < rows.size() && !rows[start].onGround) {
            ++start;
        }
        ASSERT_LT(start, rows.size()) << callsign << " never stood on the ground";
        lf_expectRollingNoFasterThan(rows, start + 1, rows.size(), fastestKt, "in its rejected take-off");
        ++flights;
        const standin::RtServedPosition& last = *flight.back();
        const std::size_t reached = lf_rowReaching(rows, last);
        if (reached < rows.size()) {
            lf_expectRollingNoFasterThan(rows, reached + 1, rows.size(), last.groundSpeedKt, "after its data ended");
            ++dataEnds;
        }
    }
    std::cout << fmt::format("rejected take-offs: {} flights checked, {} data ends checked\n", flights, dataEnds);
    EXPECT_GE(dataEnds, 1U) << "a rejected take-off was seen to its data's end";
}

TEST_F(WholeRun, StaticAircraftStandOnTheParkAirportsStands)
{
    if (!g_parkAirportBuilt) {
        GTEST_SKIP() << "needs the park airport chosen and loaded (the static parking has no stands to fill before)";
    }
    const RunResult& r = run();
    const std::vector<Stand> stands = lf_schipholStands();
    ASSERT_FALSE(stands.empty()) << "no parking file of Schiphol in airports/";
    const auto statics = lf_tracks(true);
    EXPECT_GE(statics.size(), 3U) << "static aircraft created";
    bool beforeRestart = false;
    bool afterRestart = false;
    std::set<std::string> standsTaken;
    for (const auto& [object, rows] : statics) {
        const TraceRow& row = rows.front();
        beforeRestart = beforeRestart || static_cast<double>(row.second) < ztest::e2e::g_restartAtS;
        afterRestart = afterRestart || static_cast<double>(row.second) > r.atRestart.simSeconds;
        const Stand* stand = lf_standAt(stands, row.lat, row.lon);
        ASSERT_NE(stand, nullptr) << row.tail << " stands on no stand at " << row.lat << ", " << row.lon;
        for (const TraceRow& t : rows) {
            EXPECT_TRUE(t.onGround) << row.tail;
            EXPECT_LT(lf_distanceM(t.lat, t.lon, row.lat, row.lon), g_stillStepM) << row.tail << " moved";
        }
        EXPECT_TRUE(standsTaken.insert(fmt::format("{}/{}", stand->id, rows.back().second)).second)
            << "two statics on stand " << stand->id;
    }
    EXPECT_TRUE(beforeRestart);
    EXPECT_TRUE(afterRestart) << "the restart fills the stands again";
}

// The stands the parked-traffic pass planned ("6 parking positions from PT").
std::optional<int> lf_parkedTrafficPlanned(const std::string& line)
{
    const std::size_t at = line.find(" parking position");
    if (at == 0 || at == std::string::npos || !line.ends_with(" from PT") ||
        !std::all_of(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(at),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; })) {
        return std::nullopt;
    }
    return std::stoi(line.substr(0, at));
}

// The removals an adjustment's line names ("Parking adjustments: 2 to be removed, 1 to be added").
std::optional<int> lf_adjustmentRemovals(const std::string& line)
{
    for (const std::string prefix : {"Parking adjustments: ", "ParkTraffic changes: "}) {
        if (line.starts_with(prefix) && line.find(" to be removed") != std::string::npos) {
            return std::stoi(line.substr(prefix.size()));
        }
    }
    return std::nullopt;
}

TEST_F(WholeRun, EachRunsFirstPlanHoldsTheParkedTrafficAndNoStaticMakesRoomForItLater)
{
    if (!g_parkAirportBuilt) {
        GTEST_SKIP() << "needs the park airport chosen and loaded with its first static plan";
    }
    // The log of the run before the restart and of the one after it.
    std::vector<std::vector<std::string>> runs(1);
    for (const std::string& line : run().log) {
        if (line.starts_with("Restarting after")) {
            runs.emplace_back();
        }
        runs.back().push_back(line);
    }
    ASSERT_EQ(runs.size(), 2U);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(i == 0 ? "before the restart" : "after the restart");
        std::optional<int> first;
        for (const std::string& line : runs[i]) {
            const std::optional<int> placed = lf_parkedTrafficPlanned(line);
            if (!first && placed) {
                first = placed;
                continue;
            }
            if (first) {
                const std::optional<int> removed = lf_adjustmentRemovals(line);
                EXPECT_EQ(removed.value_or(0), 0) << "a static of the plan gave way to parked traffic: " << line;
            }
        }
        ASSERT_TRUE(first.has_value()) << "no static plan";
        EXPECT_GT(*first, 0) << "the first plan places RealTraffic's parked aircraft";
    }
}

TEST_F(WholeRun, TheLearnedFileOfTheParkAirportIsSaved)
{
    if (!g_parkAirportBuilt) {
        GTEST_SKIP() << "needs the park airport's lifecycle, which saves its learned file on leaving it";
    }
    const fs::path learned = run().work / "airports" / "learned";
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(learned, ec)) {
        if (entry.is_regular_file() && entry.path().filename().string().starts_with("EHAM")) {
            files.push_back(entry.path());
        }
    }
    ASSERT_EQ(files.size(), 1U) << "one learned file of Schiphol below " << learned;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(files.front().c_str())) << files.front();
    std::vector<Stand> stands;
    gf_readParkPositions(doc, stands, files.front().string());
    EXPECT_FALSE(stands.empty());
    EXPECT_TRUE(std::any_of(stands.begin(), stands.end(), [](const Stand& s) { return !s.options.empty(); }))
        << "the stands the live aircraft used were learned";
}

TEST_F(WholeRun, TheTraceSummaryDrawsTheRunAndCountsWhatTheTraceHolds)
{
    const RunResult& r = run();
    const fs::path map = r.root / "traffic-map.png";
    const fs::path figures = r.root / "figures.json";
    const std::string command =
        fmt::format("'{}' --trace '{}' --received '{}' --out '{}' --json > '{}'",
                    (fs::path(ZAVIK_SOURCE_DIR) / "tools" / "trace_summary.py").string(), r.traceFile.string(),
                    r.receivedFile.string(), map.string(), figures.string());
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const nlohmann::json j = nlohmann::json::parse(ztest::readFile(figures), nullptr, false);
    ASSERT_TRUE(j.is_object()) << ztest::readFile(figures);
    EXPECT_EQ(j.value("created_live", -1), static_cast<int>(lf_tracks(false).size()));
    EXPECT_EQ(j.value("created_static", -1), static_cast<int>(lf_tracks(true).size()));
    EXPECT_EQ(j.value("received_points", -1), static_cast<int>(r.served.size()));

    // The map: a PNG of the size the summary gives, every live aircraft's callsign beside its track in a
    // panel, no label over another or outside its panel.
    const std::string png = ztest::readFile(map);
    ASSERT_GE(png.size(), 24U);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    const auto bigEndianAt = [&png](std::size_t at) {
        std::uint32_t value = 0;
        for (std::size_t i = at; i < at + 4; ++i) {
            value = value << 8U | static_cast<unsigned char>(png[i]);
        }
        return value;
    };
    ASSERT_TRUE(j.contains("map_size") && j["map_size"].size() == 2) << j.dump();
    EXPECT_EQ(bigEndianAt(16), j["map_size"][0].get<std::uint32_t>());
    EXPECT_EQ(bigEndianAt(20), j["map_size"][1].get<std::uint32_t>());

    struct Box {
        int left, top, right, bottom;
    };
    const auto boxOf = [](const nlohmann::json& b) {
        return Box{b.at(0).get<int>(), b.at(1).get<int>(), b.at(2).get<int>(), b.at(3).get<int>()};
    };
    const auto meet = [](const Box& a, const Box& b) {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    };
    std::map<std::string, Box> panels;
    for (const nlohmann::json& panel : j.value("map_panels", nlohmann::json::array())) {
        panels[panel.value("name", "")] = boxOf(panel.at("box"));
    }
    ASSERT_TRUE(panels.contains("area") && panels.contains("airport")) << j.dump();
    std::vector<std::pair<std::string, Box>> placed;
    std::set<std::string> labelled;
    for (const nlohmann::json& label : j.value("map_labels", nlohmann::json::array())) {
        const std::string panel = label.value("panel", "");
        const std::string text = label.value("text", "");
        const Box box = boxOf(label.at("box"));
        ASSERT_TRUE(panels.contains(panel)) << label.dump();
        const Box& in = panels[panel];
        EXPECT_TRUE(box.left >= in.left && box.right <= in.right && box.top >= in.top && box.bottom <= in.bottom)
            << text << " lies outside its panel: " << label.dump();
        for (const auto& [otherPanel, other] : placed) {
            EXPECT_FALSE(otherPanel == panel && meet(box, other)) << text << " lies over another label";
        }
        placed.emplace_back(panel, box);
        labelled.insert(text);
    }
    for (const auto& [object, rows] : lf_tracks(false)) {
        EXPECT_TRUE(labelled.contains(rows.front().tail)) << rows.front().tail << " has no label on the map";
    }
    std::error_code ec;
    fs::copy_file(map, fs::path(ZAVIK_BIN_DIR).parent_path() / "artefacts" / "whole-run" / "traffic-map.png",
                  fs::copy_options::overwrite_existing, ec);
}

}  // namespace
