#pragma once
// The main window's creation, and the position it keeps for the next start.
// The record of what it shows is window_state/main_window.h.

#include "platform/ui/ui.h"

#include <string_view>

// Creates and shows the main window with the given procedure (creation sends
// `create`, which builds the controls): waits for the record to be ready, takes
// MAIN_WINDOW_X and MAIN_WINDOW_Y from parameters.xml (one at a limit of its
// range falls back to its default and is saved) and marks the calling thread as
// the GUI thread. False when the window could not be created.
bool gf_createMainWindow(std::string_view title, ui::WindowProcedure procedure);
// At the final close: the window's left and top edge become MAIN_WINDOW_X and
// MAIN_WINDOW_Y, saved; one at a limit of its range keeps its previous value.
void gf_saveMainWindowPosition();
