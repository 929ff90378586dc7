/*
 * Maps an exit reason to its fixed text and tells restarts from final exits.
 */
#include "foundation/exit/exit_reason.h"

#include <stdexcept>

std::string_view gf_exitReasonText(ExitReason reason)
{
    switch (reason) {
    case ExitReason::notYetSet: return "NOT_YET_SET";
    case ExitReason::simWasClosed: return "SIM WAS CLOSED";
    case ExitReason::restart: return "RESTART";
    case ExitReason::restartIpp: return "RESTART_IPP";
    case ExitReason::userClosedSim: return "USER CLOSED SIM";
    case ExitReason::systemError: return "SYSTEM ERROR";
    }
    // Reached only by a number outside 0 to 5 cast to ExitReason; every enumerator returns above.
    throw std::out_of_range("ExitReason has no text");
}

bool gf_isRestart(ExitReason reason)
{
    return reason == ExitReason::restart || reason == ExitReason::restartIpp;
}
