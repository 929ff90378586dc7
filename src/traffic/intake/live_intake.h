#pragma once
// Intake of one handed-over live record into the list of live AI aircraft
// (main-loop thread only, never while the list is walked): a listed aircraft's
// newer record is tested and merged and its position joins the stream; a new
// aircraft gets its type completed, passes the class and altitude filters and
// is appended, to be created when its first position falls due.

#include "traffic/records/rt_live_record.h"

#include <cstdint>

void gf_intakeRecord(const RtLiveRecord& record);

// Records taken in since the program started.
std::int64_t gf_intakeCount();
