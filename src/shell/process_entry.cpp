#include "shell/process_entry.h"

#include "foundation/exceptions.h"
#include "foundation/log.h"
#include "foundation/program_identity.h"
#include "platform/os/single_instance.h"
#include "platform/os/stop_signals.h"
#include "shell/exit/exit_sequence_start.h"
#include "shell/exit/program_end.h"
#include "shell/window/window_procedure.h"

#include <cstdio>
#include <cstdlib>

namespace {
constexpr int lf_lockFileUnusableCode = 2;
}  // namespace

int gf_processEntry()
{
    // Before anything may ask for an exit: an accepted request starts the exit thread.
    gf_registerExitSequence();
    // A second instance leaves at once: no window, no message, and the running
    // instance's log files untouched (the log is opened only after this test).
    const os::InstanceGuardResult guard = os::acquireSingleInstance(g_singleInstanceName);
    if (guard.state == os::InstanceGuard::heldElsewhere) {
        return -1;
    }
    if (guard.state == os::InstanceGuard::unusable) {
        // Without the guard a second instance could not be told apart; no window
        // or log exists yet, so the terminal is the only place to say it.
        std::fprintf(stderr, "%s cannot use its lock file %s: %s\n", g_programName, guard.lockFile.c_str(),
                     guard.reason.c_str());
        return lf_lockFileUnusableCode;
    }
    // From here on a stop request waits for the window, which takes it as a close.
    const bool stopRequestsWatched = os::installStopSignals();
    try {
        gf_openLog();
    } catch (const std::exception& e) {
        // No window exists yet, so the only place to say it is the terminal.
        std::fprintf(stderr, "%s: %s\n", g_programName, e.what());
        return 1;
    }
    if (!stopRequestsWatched) {
        gf_logWarning("Ctrl-C, SIGTERM and SIGHUP cannot be caught: they end the program without its exit");
    }
    const int code = initInstance();
    // The static objects (libcurl's global state among them) are destroyed only
    // once no program thread runs any more.
    const bool allEnded = gf_endProgramThreads();
    g_log.close();
    if (allEnded) {
        return code;
    }
    // A thread that did not end must not see the static objects destroyed under
    // it. Every setting was saved when it changed and the final close closed the
    // log, so nothing is lost by leaving without their destructors.
    std::fprintf(stderr, "%s: a program thread did not end\n", g_programName);
    std::fflush(nullptr);
    std::_Exit(code);
}
