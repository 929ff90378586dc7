#pragma once
// Why the program ends or restarts.

#include <string_view>

enum class ExitReason : int {
    notYetSet = 0,
    simWasClosed = 1,
    restart = 2,
    restartIpp = 3,
    userClosedSim = 4,
    systemError = 5,
};

// "NOT_YET_SET", "SIM WAS CLOSED", "RESTART", "RESTART_IPP", "USER CLOSED SIM", "SYSTEM ERROR";
// std::out_of_range for a value that is none of them.
std::string_view gf_exitReasonText(ExitReason reason);
// RESTART and RESTART_IPP start the program again; the others end it.
bool gf_isRestart(ExitReason reason);
