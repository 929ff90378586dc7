#pragma once
// The main window's procedure and the GUI thread's life: the window is
// created, the start-up thread is started by WM_APP+1 (again after each
// restart), and WM_APP+2 ends the program (final close).

#include "platform/ui/ui.h"

#include <stop_token>

// Creates the window and runs the message loop on the calling thread (the GUI
// thread), the stop requests of the process (os::installStopSignals) watched
// as close-box clicks; returns the process exit code (0 also when the window
// could not be created).
int initInstance();

// initInstance's steps before the message loop: the window (with its
// controls), the settings folder, WM_APP+1 posted. False when the window could
// not be created ("initInstance failed" is logged).
bool gf_openMainWindow();

// The window procedure.
std::int64_t gf_mainWndProc(const ui::Message& message);

// Test seam: the body WM_APP+1 starts instead of gf_startUpZavik (nullptr restores it).
using StartUpBody = void (*)(std::stop_token);
void gf_setStartUpBodyForTest(StartUpBody body);
