#pragma once
// Scenarios of the simulator stand-in shared by the tests of the stand-in and of the simulator link.

#include "platform/simconnect/standin/scenario.h"

namespace ztest {

// A flight on the ground at an airport 364 ft high from the start.
inline simconnect::standin::Scenario airportScenario()
{
    namespace si = simconnect::standin;
    si::Scenario s;
    s.zuluStartUnix = 1748779200;  // 2025-06-01 12:00:00 UTC
    s.groundElevationFt = 100;
    s.groundAreas.push_back(si::GroundArea{50.0333, 8.5706, 3.0, 364});
    si::ScenarioStep start;
    start.action = si::StepAction::startFlight;
    start.latitude = 50.0333;
    start.longitude = 8.5706;
    start.headingDeg = 250;
    start.title = "Standin Airliner";
    start.atcModel = "ATCCOM.AC_MODEL_B738.0.text";
    s.steps.push_back(start);
    return s;
}

}  // namespace ztest
