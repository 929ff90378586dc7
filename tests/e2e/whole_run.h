#pragma once
// The whole program run once on the demo's embedded default, at high speed:
// the demo's user home and program folder (tools/demo/lay_out.sh), the local
// stand-in server with the RealTraffic scenario around Schiphol and the demo's
// download folder, the stand-in simulator stepped from the demo's own scenario
// file, and the program from its process entry to its final close, on the
// headless window layer. The steady clock and the program clock are the test's
// own: each sleep of the program moves them on and steps the simulator to
// match, while the threads that run in real time (the SimConnect thread, the
// readers) see real time divided by the speed-up.
//
// Halfway through, the user types the Community path into its box and presses
// Enter, which restarts the program; at the end the user closes the window.
// The run leaves what the checks read: the simulator's trace and objects at
// the restart and at the end, the records the service sent, the requests it
// got, the program's files.

#include "rt_service.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace ztest::e2e {

// How the run is paced (simulated seconds from the simulator's start).
inline constexpr double g_speedUp = 30;            // simulated time per real time
inline constexpr double g_restartAtS = 660;        // the user's restart
inline constexpr double g_closeAtS = 1380;         // the user closes the window
inline constexpr std::int64_t g_startUnix = 1780315200;  // Monday 1 June 2026, 12:00 UTC

// One line of the stand-in simulator's trace.
struct TraceRow {
    std::int64_t second = 0;
    std::uint32_t object = 0;
    std::string tail;
    std::string title;
    double lat = 0;
    double lon = 0;
    double altitudeFt = 0;
    double aboveGroundFt = 0;
    bool onGround = false;
    double headingDeg = 0;
};

// What the simulator and the service held at one moment.
struct Snapshot {
    bool taken = false;
    double simSeconds = 0;
    std::size_t aiObjects = 0;      // objects the program created and has not removed
    std::size_t sessions = 0;       // RealTraffic sessions not yet ended
};

struct InstalledLivery {
    std::string airline;
    std::string type;
    std::string title;
};

struct RunResult {
    bool ran = false;
    std::string failure;            // why the run could not be made
    int exitCode = -1;
    std::filesystem::path root;     // the run's folder (kept until the process ends)
    std::filesystem::path work;     // the program folder
    std::filesystem::path traceFile;
    std::filesystem::path receivedFile;
    std::vector<TraceRow> trace;
    std::vector<standin::RtServedPosition> served;
    std::vector<std::string> log;
    Snapshot beforeRestart;         // the moment the user asked for the restart
    Snapshot atRestart;             // during the restart's countdown
    Snapshot atEnd;                 // after the program ended (and the simulator's next frames)
    std::size_t logins = 0;
    std::size_t logouts = 0;
    double endSimSeconds = 0;
    // output/LiveriesScanned.xml as laid out, and what a rescan added to it.
    std::vector<InstalledLivery> liveries;
    // The window's paints, and what was wrong with the texts they drew
    // (ztest::drawnTextFaults), each fault once.
    std::size_t paints = 0;
    std::vector<std::string> paintFaults;
};

// Runs the program the first time it is called; every later call returns the same result.
const RunResult& gf_wholeRun();

}  // namespace ztest::e2e
