/*
 * Turns a seconds count into the ordered list of tasks due at that second. The periods 15, 30, 60,
 * 1200 and 86400 each divide the next, so the tests are nested and the first miss ends the list.
 */
#include "shell/run/loop_schedule.h"

namespace {
bool lf_multipleOf(std::int32_t n, std::int32_t period)
{
    return n % period == 0;
}
}  // namespace

std::vector<LoopTask> gf_loopTasksAt(std::int32_t n)
{
    std::vector<LoopTask> tasks;
    if (lf_multipleOf(n, g_secondsPer15)) {
        tasks.push_back(LoopTask::every15Seconds);
        if (!lf_multipleOf(n, g_secondsPer30)) {
            return tasks;
        }
        tasks.push_back(LoopTask::every30Seconds);
        if (!lf_multipleOf(n, g_secondsPerMinute)) {
            return tasks;
        }
        tasks.push_back(LoopTask::every60Seconds);
        if (!lf_multipleOf(n, g_secondsPer20Minutes)) {
            return tasks;
        }
        tasks.push_back(LoopTask::every20Minutes);
        if (lf_multipleOf(n, g_secondsPer24Hours)) {
            tasks.push_back(LoopTask::every24Hours);
        }
        return tasks;
    }
    // Reached only when n is no multiple of 15: 240 is 15 x 16, yet it yields the 15, 30 and
    // 60-second tasks without parkAirport16.
    if (lf_multipleOf(n, g_parkAirportPeriodSeconds)) {
        tasks.push_back(LoopTask::parkAirport16);
    }
    if (lf_multipleOf(n, g_staticTwinsPeriodSeconds)) {
        tasks.push_back(LoopTask::staticTwins61);
    }
    if (lf_multipleOf(n, g_callsignObjectIdsPeriodSeconds)) {
        tasks.push_back(LoopTask::callsignObjectIds62);
    }
    return tasks;
}
