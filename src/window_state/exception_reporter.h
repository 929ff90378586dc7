#pragma once
// Reports the exception in flight at the top of a program thread.

#include <string_view>

// Call only inside a catch (...) handler. `where` names the thread ("mainLoop",
// "lf_startUpZavik", "FinalExit"). A user error or a format error is shown without
// an exit; a standard exception is shown as "where: what" and ends the program
// with SYSTEM ERROR; anything else shows "Unknown exception".
void gf_handleException(std::string_view where);
