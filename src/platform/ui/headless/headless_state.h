#pragma once
// The headless back end's shared state (private to this folder).

#include "platform/ui/control_records.h"
#include "platform/ui/headless/headless_ui.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <variant>

namespace ui::headless::detail {

struct QueuedMessage {
    MessageId id{};
    std::uint64_t wParam = 0;
    std::int64_t lParam = 0;
};
using QueueEntry = std::variant<QueuedMessage, std::function<void()>>;

struct State {
    // A leaf lock: nothing else is locked and no procedure is called while it is held.
    std::mutex mutex;
    std::condition_variable queueChanged;
    WindowRecord window;
    WindowProcedure procedure;
    std::deque<QueueEntry> queue;
    bool quitPending = false;
    std::optional<int> quitCode;
    std::vector<Call> calls;
    std::vector<Rect> invalidated;
    std::vector<PaintOp> lastPaint;
    int paintCount = 0;
    std::function<void(const std::vector<PaintOp>&)> paintObserver;
    bool failNextWindow = false;
    std::set<ControlId> failingControls;
    // The watched close requests (watchCloseRequests), polled by the pump and the loop.
    int closeRequestFd = -1;
    std::function<int()> takeCloseRequests;

    // Has a lock of its own, also a leaf.
    ControlRecords controls;
};

State& state();
void record(std::string name, ControlId control = 0, std::string value = {});
// The window procedure, copied out of the state; empty when no window exists.
WindowProcedure procedure();
// Sends `paint` with a fresh recording canvas and keeps what was drawn.
std::vector<PaintOp> deliverPaint();

}  // namespace ui::headless::detail
