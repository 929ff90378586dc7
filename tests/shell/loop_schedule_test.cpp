/*
 * Checks gf_loopTasksAt, which turns a count of seconds into the list of periodic tasks due then,
 * against a table of chosen seconds. The order within a list counts too, since whole vectors are
 * compared.
 */
#include "shell/run/loop_schedule.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using T = LoopTask;

TEST(LoopSchedule, TasksDueAtEachSecond)
{
    struct Case {
        std::int32_t n;
        std::vector<LoopTask> tasks;
    };
    // The larger numbers are common multiples: 976 is 16 * 61, 992 is 16 * 62 and 3782 is 61 * 62,
    // so two tasks meet. 240, 915 and 930 are 15 times 16, 61 and 62, where the multiple of 15
    // wins.
    const Case cases[] = {
        {1, {}},
        {14, {}},
        {15, {T::every15Seconds}},
        {16, {T::parkAirport16}},
        {30, {T::every15Seconds, T::every30Seconds}},
        {32, {T::parkAirport16}},
        {45, {T::every15Seconds}},
        {60, {T::every15Seconds, T::every30Seconds, T::every60Seconds}},
        {61, {T::staticTwins61}},
        {62, {T::callsignObjectIds62}},
        {90, {T::every15Seconds, T::every30Seconds}},
        // Multiples of 15 skip the 16, 61 and 62-second tasks.
        {240, {T::every15Seconds, T::every30Seconds, T::every60Seconds}},
        {915, {T::every15Seconds}},
        {930, {T::every15Seconds, T::every30Seconds}},
        {976, {T::parkAirport16, T::staticTwins61}},
        {992, {T::parkAirport16, T::callsignObjectIds62}},
        {1200, {T::every15Seconds, T::every30Seconds, T::every60Seconds, T::every20Minutes}},
        {1215, {T::every15Seconds}},
        {1230, {T::every15Seconds, T::every30Seconds}},
        {3782, {T::staticTwins61, T::callsignObjectIds62}},
        {86400, {T::every15Seconds, T::every30Seconds, T::every60Seconds, T::every20Minutes, T::every24Hours}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gf_loopTasksAt(c.n), c.tasks) << "n = " << c.n;
    }
}

}  // namespace
