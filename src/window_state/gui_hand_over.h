#pragma once
// Work the GUI thread hands to the main loop. The aircraft lists, the
// park-airport list and the user aircraft's copy belong to the main-loop
// thread: a window reaction that would touch them is queued here, and the main
// loop runs it at the start of its next cycle, in the order it was handed over.
// The GUI thread never waits for it. The window's other requests are the
// atomic flags of window_requests.h.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Marks the calling thread as the one that runs the window (done when the main window is created).
void gf_markGuiThread();
bool gf_onGuiThread();

// Queues work for the main loop; the name says what it is (log and tests). Any thread.
void gf_handToMainLoop(std::string name, std::function<void()> work);
// On the GUI thread the work is handed to the main loop; on any other thread
// (the start-up and main-loop thread) it runs at once.
void gf_runOnMainLoopSide(std::string name, std::function<void()> work);

// The main loop, at the start of each cycle: runs the work handed over until
// now, in order; work handed over meanwhile waits for the next cycle. When one
// throws, the rest stays queued and the exception goes on. Returns how many ran.
std::size_t gf_runHandedOverWork();
// The names of the waiting work, in order.
std::vector<std::string> gf_handedOverWorkNames();
// Forgets the waiting work (a restart: the lists it was meant for are gone); returns how much.
std::size_t gf_dropHandedOverWork();
