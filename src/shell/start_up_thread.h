#pragma once
// The start-up thread's body: it checks the working folder, loads the
// settings, prepares the data, enables the window's controls, runs the scans
// and turns into the run phase and the main loop. The window starts it on
// every start and restart (WM_APP+1).

#include <stop_token>

void gf_startUpZavik(std::stop_token stop);
