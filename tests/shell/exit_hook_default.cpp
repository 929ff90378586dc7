// In the unit tests an accepted exit request runs no exit thread unless a test
// asks for one (gf_setExitRequestHookForTest(nullptr)): the request is recorded
// (g_exitReason, g_exitDelaySeconds) and the exit counts as over at once, so a
// test may ask again. No test leaves a real exit sequence running behind it.
// The exit sequence a test asks for is the program's own, registered here as
// the process entry registers it.

#include "foundation/exit/exit_request.h"
#include "shell/exit/exit_sequence_start.h"

namespace {

void lf_exitOverAtOnce(ExitReason, int)
{
    g_exiting = false;
}

[[maybe_unused]] const bool g_installed = [] {
    gf_registerExitSequence();
    gf_setExitRequestHookForTest(&lf_exitOverAtOnce);
    return true;
}();

}  // namespace
