/*
 * Sends error and status texts to the log; a status not marked for logging is dropped.
 */
#include "shell/status_line.h"

#include "foundation/log.h"

#include <fmt/format.h>

void gf_showError(std::string_view text)
{
    gf_logLine(fmt::format("Error {}", text));
}

void gf_showStatus(std::string_view text, bool log)
{
    if (log) {
        gf_logLine(text);
    }
}
