#include "traffic/intake/live_intake.h"

#include <atomic>

namespace {
std::atomic<std::int64_t> lf_intakeCount{0};
}

void gf_intakeRecord(const RtLiveRecord&)
{
    // Hook (live traffic): new aircraft, updates, ghosts and recreation; until
    // then the intake only counts the records that reach it.
    lf_intakeCount.fetch_add(1);
}

std::int64_t gf_intakeCount()
{
    return lf_intakeCount.load();
}
