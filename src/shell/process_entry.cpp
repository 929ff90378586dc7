#include "shell/process_entry.h"

#include "foundation/exceptions.h"
#include "foundation/log.h"
#include "foundation/program_identity.h"
#include "platform/os/single_instance.h"
#include "shell/window_procedure.h"

#include <cstdio>
#include <cstdlib>

int gf_processEntry()
{
    // A second instance leaves at once: no window, no message, and the running
    // instance's log files untouched (the log is opened only after this test).
    if (!os::acquireSingleInstance(g_singleInstanceName)) {
        return -1;
    }
    try {
        gf_openLog();
    } catch (const std::exception& e) {
        // No window exists yet, so the only place to say it is the terminal.
        std::fprintf(stderr, "%s: %s\n", g_programName, e.what());
        return 1;
    }
    const int code = initInstance();
    // Detached program threads may still be running: the static objects they
    // use must not be destroyed under them. Every setting was saved when it
    // changed and the final close closed the log, so nothing is lost here.
    g_log.close();
    std::fflush(nullptr);
    std::_Exit(code);
}
