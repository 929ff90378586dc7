#pragma once
// What the simulator stand-in simulates: which simulator it is, its world
// (ground, clock, frame rate, AI rules) and a timeline of what the user's
// aircraft does. Tests build one in code; the program's free-running stand-in
// reads it from a JSON file in the simulator's install tree (scenario_file.h).
//
// The file, every member optional (the defaults are those of Scenario below;
// unknown members are an error, so that a typo does not pass unseen). Steps at
// time 0 describe the simulator as the first client finds it; without a
// startFlight the simulator sits in its menu and no flight runs.
//
//   {
//     "simulator": {"name": "SunRise", "version": [1, 2, 7, 0], "versionMismatch": false},
//     "openFailsUntilSeconds": 0,
//     "userObjectId": 1, "firstAiObjectId": 100,
//     "frameRate": 30, "simSpeed": 1, "objectAddedAfterFrames": 2, "maxAiObjects": 1000,
//     "zulu": {"year": 2025, "dayOfYear": 152, "seconds": 43200},
//     "ground": {"elevationFt": 300,
//                "areas": [{"lat": 50.0333, "lon": 8.5706, "radiusNm": 3, "elevationFt": 364}]},
//     "ai": {"staticCgFt": 7, "staticPitchRad": 0, "failTitles": ["Broken Livery"]},
//     "user": {"title": "...", "atcModel": "...", "atcId": "D-ZAVK", "staticCgFt": 4, "lightStates": 0},
//     "trace": {"file": "traffic.csv", "format": "csv"},        (or "text"; relative to the file's folder)
//     "failures": [{"call": "getLastSentPacketId", "first": 1, "count": 0}],
//     "recordingLimit": 200000,
//     "steps": [
//       {"at": 0, "do": "startFlight", "lat": 50.05, "lon": 8.585, "headingDeg": 70, "originSeconds": 4,
//        "title": "...", "atcModel": "...", "atcId": "...", "onGround": true, "altFt": 0, "groundSpeedKt": 0},
//       {"at": 60, "do": "taxi", "groundSpeedKt": 12, "headingDeg": 250},
//       {"at": 120, "do": "fly", "groundSpeedKt": 160, "altFt": 1200, "verticalSpeedFpm": 1500},
//       {"at": 180, "do": "park", "lat": 50.04, "lon": 8.57},
//       {"at": 200, "do": "addObject", "type": "helicopter", "atcId": "D-HZAV", "lat": 50.04, "lon": 8.56},
//       {"at": 250, "do": "removeObject", "atcId": "D-HZAV"},
//       {"at": 300, "do": "teleport", "lat": 50.4, "lon": 9.1, "onGround": true},
//       {"at": 400, "do": "loadFlight", "fileName": "flights\\EDDF.flt", "lat": 50.0333, "lon": 8.5706},
//       {"at": 450, "do": "setFrameRate", "frameRate": 45},
//       {"at": 500, "do": "endFlight"},
//       {"at": 550, "do": "loseConnections"},
//       {"at": 600, "do": "quit"}
//     ]
//   }

#include "platform/simconnect/standin/recording.h"
#include "platform/simconnect/types.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace simconnect::standin {

class ScenarioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class StepAction {
    startFlight,  // a flight begins ("Sim" 1): aircraft, position, ground state, speed;
                  // with a fileName also the flight file's name first
    park,         // on the ground, standing; optionally at a new position
    taxi,         // on the ground, moving at groundSpeedKt along headingDeg
    fly,          // in the air, moving at groundSpeedKt, climbing at verticalSpeedFpm
    teleport,     // jumps to a position, keeping what the aircraft does
    loadFlight,   // a new flight: "Sim" 0, the flight file's name, then as startFlight
    endFlight,    // back to the menu ("Sim" 0); every AI object goes
    quit,         // the simulator ends: the quit message, and every later call fails
    loseConnections,  // every client's connection breaks, unannounced: its calls fail from
                      // now on and its AI objects are gone; the simulator runs on for new clients
    setFrameRate, // frames per second from now on
    addObject,    // traffic of the simulator's own (not created by a client), named by atcId
    removeObject, // removes such traffic by atcId
};

// One step of the timeline. Fields the action does not use stay empty; those it
// can use but are empty keep the aircraft's present value.
struct ScenarioStep {
    double atSeconds = 0;  // simulated seconds since the simulator started
    StepAction action = StepAction::park;
    std::optional<double> latitude;
    std::optional<double> longitude;
    std::optional<double> altitudeFt;  // in the air; on the ground the ground decides
    std::optional<double> headingDeg;
    std::optional<double> groundSpeedKt;
    std::optional<double> verticalSpeedFpm;
    std::optional<bool> onGround;
    std::optional<std::string> title;
    std::optional<std::string> atcModel;
    std::optional<std::string> atcId;
    std::optional<std::string> fileName;
    double originSeconds = 0;          // startFlight, loadFlight: reported at latitude 0, longitude 0 that long
    double frameRate = 0;              // setFrameRate
    ObjectType objectType = ObjectType::aircraft;  // addObject
};

// Where the ground is: the first area holding a point gives its elevation,
// else the default.
struct GroundArea {
    double latitude = 0;
    double longitude = 0;
    double radiusNm = 0;
    double elevationFt = 0;
};

enum class TraceFormat { csv, text };

struct TraceSettings {
    std::filesystem::path file;
    TraceFormat format = TraceFormat::csv;
};

struct Scenario {
    // The open reply.
    std::string simulatorName = "KittyHawk";
    std::uint32_t versionMajor = 1;
    std::uint32_t versionMinor = 37;
    std::uint32_t buildMajor = 19;
    std::uint32_t buildMinor = 0;
    bool versionMismatch = false;       // exception 5 right after the open reply

    double openFailsUntilSeconds = 0;   // the simulator accepts no connection before
    ObjectId userObjectId = 1;
    ObjectId firstAiObjectId = 100;     // raised above the user's id when not already
    double frameRate = 30;              // frames per simulated second
    float simSpeed = 1;                 // reported in the frame message; the clock keeps its pace
    std::uint32_t objectAddedAfterFrames = 2;  // at least 1: always a later frame
    std::uint32_t maxAiObjects = 1000;  // more creations get exception 11

    // The simulator's UTC clock at start; empty: the program clock's present time.
    std::optional<std::int64_t> zuluStartUnix;

    double groundElevationFt = 0;
    std::vector<GroundArea> groundAreas;

    // AI aircraft: height of the reference point and pitch when parked;
    // titles whose creation fails (exception 22), compared without case.
    double aiStaticCgFt = 7;
    double aiStaticPitch = 0;           // radians
    std::vector<std::string> failTitles;

    // The user's aircraft before the first startFlight names one.
    std::string userTitle = "Standin Trainer";
    std::string userAtcModel = "ATCCOM.AC_MODEL_C172.0.text";
    std::string userAtcId = "N172SA";
    double userStaticCgFt = 4;
    std::int64_t userLightStates = 0;

    std::optional<TraceSettings> trace;
    std::vector<FailureRule> failures;
    std::size_t recordingLimit = 200000; // calls kept; the oldest go first

    std::vector<ScenarioStep> steps;     // run in time order; equal times in list order
};

// Reads a scenario; relative trace paths are taken from baseFolder.
Scenario parseScenario(std::string_view json, const std::filesystem::path& baseFolder);
Scenario loadScenarioFile(const std::filesystem::path& file);

}  // namespace simconnect::standin
