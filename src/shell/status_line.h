#pragma once
// The window's one-line status and error text, callable from any thread.
// Until the main window exists these only reach the log.

#include <string_view>

// Shows an error (it stays until cleared) and logs "Error {}".
void gf_showError(std::string_view text);
// Shows a status text (cleared after a while); logged when asked.
void gf_showStatus(std::string_view text, bool log);
