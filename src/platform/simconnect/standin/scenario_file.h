#pragma once
// Where the free-running stand-in finds its scenario: the file "SimulatorStandin.json"
// beside the simulator's UserCfg.opt, in the folders where the Store, Steam and
// boxed editions of the two simulators keep it (under the known folders). The
// program itself takes no command line and reads no environment variable, so
// the simulator's install tree is the one place that says what the simulator does.

#include <filesystem>
#include <vector>

namespace simconnect::standin {

inline constexpr const char* scenarioFileName = "SimulatorStandin.json";

// The candidate files in the order they are tried.
std::vector<std::filesystem::path> scenarioFileCandidates();
// The first candidate that exists; empty when none does.
std::filesystem::path findScenarioFile();

}  // namespace simconnect::standin
