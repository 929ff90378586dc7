#include "shell/start_up_thread.h"

#include "foundation/log.h"

void gf_startUpZavik(std::stop_token)
{
    // The start-up sequence is still to be written here; until then the window
    // runs with the settings' defaults and its edit boxes and buttons disabled.
    gf_logWarning("the start-up thread is not built yet: nothing started");
}
