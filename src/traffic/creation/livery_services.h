#pragma once
// What the creation of live aircraft asks of the livery matching: a title for
// an aircraft, whether the simulator failed to create a title, and the report
// of a refused creation. Main-loop thread.

#include "traffic/records/aircraft_record.h"

#include <string_view>

// Sets the record's liveryTitle (left empty when nothing matches) and its reverseThrust flag.
void gf_matchLiveLivery(AircraftRecord& record);
// The simulator failed to create an aircraft with this title in this run.
bool gf_liveryTitleFailed(std::string_view title);
// The simulator refused to create this aircraft: shown, logged and remembered.
void gf_reportCreateFailure(const AircraftRecord& record);
