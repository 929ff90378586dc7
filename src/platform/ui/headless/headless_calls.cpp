// The record of calls and the reset between tests.
//
// Call values: createMainWindow the title; postQuit the code; postMessage
// "<id in hex> <wParam> <lParam>"; invalidate "<left> <top> <right> <bottom>";
// moveWindow "<x> <y>"; setTopmost, setChecked, setEnabled "true"/"false";
// createControl "<kind> <x> <y> <width> <height> <enabled>"; setText the text;
// getText the unit limit; the other calls none.

#include "platform/ui/headless/headless_state.h"

#include <fmt/format.h>

#include <utility>

namespace ui::headless {

namespace detail {

State& state()
{
    static State s;
    return s;
}

void record(std::string name, ControlId control, std::string value)
{
    State& s = state();
    const std::lock_guard lock(s.mutex);
    s.calls.push_back(Call{std::move(name), control, std::move(value)});
}

WindowProcedure procedure()
{
    State& s = state();
    const std::lock_guard lock(s.mutex);
    return s.window.exists ? s.procedure : WindowProcedure();
}

}  // namespace detail

std::ostream& operator<<(std::ostream& out, const Call& call)
{
    return out << call.name << '(' << call.control << ", \"" << call.value << "\")";
}

void reset()
{
    detail::State& s = detail::state();
    // Procedures and actions may own captures: destroy them outside the lock.
    WindowProcedure oldProcedure;
    std::deque<detail::QueueEntry> oldQueue;
    std::function<int()> oldTake;
    std::function<void(const std::vector<PaintOp>&)> oldObserver;
    {
        const std::lock_guard lock(s.mutex);
        oldProcedure.swap(s.procedure);
        oldTake.swap(s.takeCloseRequests);
        oldObserver.swap(s.paintObserver);
        s.closeRequestFd = -1;
        oldQueue.swap(s.queue);
        s.window = WindowRecord{};
        s.quitPending = false;
        s.quitCode.reset();
        s.calls.clear();
        s.invalidated.clear();
        s.lastPaint.clear();
        s.paintCount = 0;
        s.failNextWindow = false;
        s.failingControls.clear();
    }
    s.controls.clear();
}

std::vector<Call> calls()
{
    detail::State& s = detail::state();
    const std::lock_guard lock(s.mutex);
    return s.calls;
}

std::vector<Call> callsNamed(std::string_view name)
{
    detail::State& s = detail::state();
    const std::lock_guard lock(s.mutex);
    std::vector<Call> out;
    for (const Call& c : s.calls) {
        if (c.name == name) {
            out.push_back(c);
        }
    }
    return out;
}

void clearCalls()
{
    detail::State& s = detail::state();
    const std::lock_guard lock(s.mutex);
    s.calls.clear();
}

void failNextWindowCreation()
{
    detail::State& s = detail::state();
    const std::lock_guard lock(s.mutex);
    s.failNextWindow = true;
}

void failControlCreation(ControlId id)
{
    detail::State& s = detail::state();
    const std::lock_guard lock(s.mutex);
    s.failingControls.insert(id);
}

}  // namespace ui::headless
