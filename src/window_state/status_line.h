#pragma once
// The window's one-line status and error text at its bottom. Callable from any
// thread: they change the texts under the window's status lock and ask for a
// repaint of the status line; they never draw.
//
// An error stays (red) until gf_clearError; a status (lime) is dropped while an
// error shows and clears itself 25 ticks of gf_ageStatus after it was set.

#include <cstdint>
#include <string_view>

// How many ticks of the status clock (seconds of the main loop) a status stays.
inline constexpr std::int32_t g_statusLifetimeSeconds = 25;

// Shows an error and logs "Error {}"; the status is emptied.
void gf_showError(std::string_view text);
// Shows a status text unless an error shows; a non-empty text is logged when asked.
void gf_showStatus(std::string_view text, bool log);
// gf_showStatus with an empty text.
void gf_clearStatus();
// Empties the error, then the status.
void gf_clearError();
// One tick of the status clock (the main loop's once-a-second task): a status
// set 25 ticks ago or more is cleared.
void gf_ageStatus();
