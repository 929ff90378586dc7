#pragma once
// Intake of one handed-over live record into the list of live AI aircraft
// (main-loop thread only).

#include "traffic/records/rt_live_record.h"

#include <cstdint>

void gf_intakeRecord(const RtLiveRecord& record);

// Records taken in since the program started.
std::int64_t gf_intakeCount();
