#pragma once
// The FLTK back end's shared state (private to this folder).
//
// Threads: the GUI thread is the one that created the window. Every other
// thread only changes the record below, under `mutex` (a leaf lock: nothing
// else is locked, no FLTK call and no procedure runs while it is held), and
// wakes the GUI thread with one coalesced Fl::awake; the GUI thread then
// brings the widgets in line and delivers the posted messages. No call from
// another thread ever takes Fl::lock, so none waits for the GUI thread.

#include "platform/ui/control_records.h"

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>

class Fl_Widget;

namespace ui::fltk {

class MainWindowWidget;

struct QueuedMessage {
    MessageId id{};
    std::uint64_t wParam = 0;
    std::int64_t lParam = 0;
};

struct State {
    std::mutex mutex;
    // Under mutex:
    bool windowExists = false;
    std::thread::id guiThread;
    Rect windowRect;
    bool topmost = false;
    bool topmostChanged = false;
    bool moveRequested = false;
    bool redrawRequested = false;
    std::deque<QueuedMessage> queue;
    std::set<ControlId> changedControls;
    bool awakePending = false;

    std::atomic<bool> quitRequested{false};
    std::atomic<int> quitCode{0};

    // Its own leaf lock.
    ControlRecords controls;

    // GUI thread only:
    MainWindowWidget* window = nullptr;
    WindowProcedure procedure;
    std::map<ControlId, Fl_Widget*> widgets;
    // The watched close requests (watchCloseRequests).
    int closeRequestFd = -1;
    std::function<int()> takeCloseRequests;
};

State& state();
bool onGuiThread();
// Wakes the GUI thread to apply the record's changes and deliver posted
// messages; one wake is outstanding at most.
void wakeGuiThread();
// Calls the window procedure on the GUI thread; an escaping exception is logged.
std::int64_t callProcedure(const Message& message);

// GUI thread: creates the control's widget when it has none and gives it the record's state.
void syncControl(ControlId id);
void destroyControlWidgets();
// GUI thread: the window's part of the record (topmost, position) onto the window.
void applyTopmost(bool topmost);

// Colour conversion for FLTK.
unsigned int toFlColour(Colour colour);

}  // namespace ui::fltk
