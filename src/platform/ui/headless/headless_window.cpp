// The headless main window, its message queue and message loop.

#include "platform/ui/headless/headless_state.h"

#include <fmt/format.h>

#include <chrono>
#include <utility>

namespace ui {

using headless::detail::QueuedMessage;
using headless::detail::record;
using headless::detail::state;

namespace {

std::string lf_boolText(bool b)
{
    return b ? "true" : "false";
}

// The procedure is looked up at delivery, not at posting, so a message is dropped when the window
// has gone meanwhile. An action runs without a window too.
void lf_deliver(headless::detail::QueueEntry entry)
{
    if (auto* message = std::get_if<QueuedMessage>(&entry)) {
        if (const WindowProcedure procedure = headless::detail::procedure()) {
            procedure(Message{message->id, message->wParam, message->lParam, nullptr});
        }
    } else {
        std::get<std::function<void()>>(entry)();
    }
}

// Takes the first queued entry; false when the queue is empty.
bool lf_takeNext(headless::detail::QueueEntry& entry)
{
    auto& s = state();
    // Locked for one entry at a time: the caller delivers it after the lock is released, so a
    // handler may post more.
    const std::lock_guard lock(s.mutex);
    if (s.queue.empty()) {
        return false;
    }
    entry = std::move(s.queue.front());
    s.queue.pop_front();
    return true;
}

// Close requests are polled at this interval while the loop waits.
constexpr auto closeRequestPoll = std::chrono::milliseconds(10);

// A watched close request reaches the procedure as the close box's `close`.
void lf_pollCloseRequests()
{
    std::function<int()> take;
    {
        auto& s = state();
        const std::lock_guard lock(s.mutex);
        // Copied out, so that take runs outside the lock and may use the layer.
        take = s.takeCloseRequests;
    }
    // However many requests take reports, one `close` is sent: a result of 3 gives one message, 0
    // gives none.
    if (take && take() > 0) {
        if (const WindowProcedure procedure = headless::detail::procedure()) {
            procedure(Message{MessageId::close, 0, 0, nullptr});
        }
    }
}

}  // namespace

bool createMainWindow(std::string_view title, int x, int y, int width, int height, WindowProcedure procedure)
{
    record("createMainWindow", 0, std::string(title));
    auto& s = state();
    {
        const std::lock_guard lock(s.mutex);
        if (s.window.exists || s.failNextWindow || !procedure) {
            // Any refusal uses up a planned failure, also one caused by an existing window or an
            // empty procedure.
            s.failNextWindow = false;
            return false;
        }
        // The rectangle holds edges, not sizes: x 10 and width 300 give left 10 and right 310.
        s.window = headless::WindowRecord{true, std::string(title), Rect{x, y, x + width, y + height}, false, false};
        // Window and procedure are stored before `create` is sent, because createControl refuses
        // to work without a window and the handler may call it.
        s.procedure = procedure;
    }
    // A result of -1 refuses the window: the record, the procedure and the controls made so far
    // are all taken back.
    if (procedure(Message{MessageId::create, 0, 0, nullptr}) == -1) {
        // Declared outside the locked block, so the procedure's captures are destroyed after the
        // lock is released.
        WindowProcedure old;
        {
            const std::lock_guard lock(s.mutex);
            s.window = headless::WindowRecord{};
            old.swap(s.procedure);
        }
        s.controls.clear();
        return false;
    }
    return true;
}

void showMainWindow()
{
    record("showMainWindow");
    auto& s = state();
    const std::lock_guard lock(s.mutex);
    if (s.window.exists) {
        s.window.shown = true;
        const Rect& r = s.window.rect;
        // Invalidates the whole client area in its own coordinates: a window from (10, 20) to
        // (310, 220) gives 0, 0, 300, 200. This makes the first paint pending.
        s.invalidated.push_back(Rect{0, 0, r.right - r.left, r.bottom - r.top});
        s.queueChanged.notify_all();
    }
}

void destroyMainWindow()
{
    record("destroyMainWindow");
    auto& s = state();
    const WindowProcedure procedure = headless::detail::procedure();
    if (!procedure) {
        return;
    }
    // Sent while the window and its controls still exist, so the handler can still read them. The
    // local copy keeps the procedure alive during the call.
    procedure(Message{MessageId::destroy, 0, 0, nullptr});
    WindowProcedure old;
    // Like old, outlives the locked block, so nothing dropped is destroyed under the lock.
    std::deque<headless::detail::QueueEntry> dropped;
    {
        const std::lock_guard lock(s.mutex);
        s.window = headless::WindowRecord{};
        old.swap(s.procedure);
        s.invalidated.clear();
        // Messages posted to the window go with it; queued actions stay.
        std::deque<headless::detail::QueueEntry> kept;
        // Keeps the order of what stays: action A, a message, action B becomes A, B.
        for (auto& entry : s.queue) {
            (std::holds_alternative<QueuedMessage>(entry) ? dropped : kept).push_back(std::move(entry));
        }
        s.queue.swap(kept);
    }
    s.controls.clear();
}

// Each round handles one thing, in a fixed order: a queued entry, then a quit, then a paint.
// Returns the code of the last postQuit.
int runMessageLoop()
{
    auto& s = state();
    for (;;) {
        // Polled in each round, so a long queue does not hold back a close request.
        lf_pollCloseRequests();
        headless::detail::QueueEntry entry;
        bool havePaint = false;
        {
            std::unique_lock lock(s.mutex);
            const auto ready = [&] {
                return !s.queue.empty() || s.quitPending || (s.window.shown && !s.invalidated.empty());
            };
            // With no descriptor to watch, the wait lasts until there is work. Otherwise it ends
            // after 10 ms at the latest, and a timeout goes back to the top to poll again.
            if (s.closeRequestFd < 0) {
                s.queueChanged.wait(lock, ready);
            } else if (!s.queueChanged.wait_for(lock, closeRequestPoll, ready)) {
                continue;
            }
            // The queue goes before the quit: entries already waiting, and those their handlers
            // add, are delivered before the loop returns.
            if (!s.queue.empty()) {
                entry = std::move(s.queue.front());
                s.queue.pop_front();
            } else if (s.quitPending) {
                // Cleared so that a later loop does not end at once; quitCode stays set for the
                // test to read.
                s.quitPending = false;
                return s.quitCode.value_or(0);
            } else {
                // With the queue empty and no quit, the wait can have ended only for a shown
                // window with invalidated areas.
                havePaint = true;
            }
        }
        // Past the locked block, since both branches call code that may lock the state.
        if (havePaint) {
            headless::detail::deliverPaint();
        } else {
            lf_deliver(std::move(entry));
        }
    }
}

void postQuit(int code)
{
    record("postQuit", 0, fmt::format("{}", code));
    auto& s = state();
    const std::lock_guard lock(s.mutex);
    s.quitPending = true;
    // A second postQuit before the loop ends replaces the code of the first.
    s.quitCode = code;
    s.queueChanged.notify_all();
}

bool postMessage(MessageId id, std::uint64_t wParam, std::int64_t lParam)
{
    // Id 16 with 5 and -1 is recorded as "0x10 5 -1", also when there is no window and the message
    // is refused.
    record("postMessage", 0, fmt::format("{:#x} {} {}", static_cast<std::uint32_t>(id), wParam, lParam));
    auto& s = state();
    const std::lock_guard lock(s.mutex);
    if (!s.window.exists) {
        return false;
    }
    s.queue.emplace_back(QueuedMessage{id, wParam, lParam});
    s.queueChanged.notify_all();
    return true;
}

void invalidate(const Rect& area)
{
    record("invalidate", 0, fmt::format("{} {} {} {}", area.left, area.top, area.right, area.bottom));
    auto& s = state();
    const std::lock_guard lock(s.mutex);
    if (s.window.exists) {
        // Areas are collected for a hidden window too; they wait until it is shown.
        s.invalidated.push_back(area);
        s.queueChanged.notify_all();
    }
}

Rect windowRect()
{
    record("windowRect");
    auto& s = state();
    const std::lock_guard lock(s.mutex);
    return s.window.rect;
}

void moveWindow(int x, int y)
{
    record("moveWindow", 0, fmt::format("{} {}", x, y));
    auto& s = state();
    const std::lock_guard lock(s.mutex);
    if (s.window.exists) {
        Rect& r = s.window.rect;
        // The right side is worked out from the old edges before r is overwritten: 10 to 310 moved
        // to x 50 becomes 50 to 350.
        r = Rect{x, y, x + (r.right - r.left), y + (r.bottom - r.top)};
    }
}

void watchCloseRequests(int fd, std::function<int()> take)
{
    record("watchCloseRequests", 0, fmt::format("{}", fd));
    auto& s = state();
    std::function<int()> old;
    {
        const std::lock_guard lock(s.mutex);
        s.closeRequestFd = fd;
        old.swap(s.takeCloseRequests);
        // A negative descriptor ends the watch: the old function is swapped out and no new one is
        // stored.
        if (fd >= 0) {
            s.takeCloseRequests = std::move(take);
        }
        s.queueChanged.notify_all();
    }
}

void setTopmost(bool topmost)
{
    record("setTopmost", 0, lf_boolText(topmost));
    auto& s = state();
    const std::lock_guard lock(s.mutex);
    if (s.window.exists) {
        s.window.topmost = topmost;
    }
}

namespace headless {

WindowRecord window()
{
    auto& s = detail::state();
    const std::lock_guard lock(s.mutex);
    return s.window;
}

std::size_t pumpMessages()
{
    lf_pollCloseRequests();
    std::size_t delivered = 0;
    detail::QueueEntry entry;
    // Runs until the queue is empty, so a handler that posts a new message each time would keep it
    // going. A pending quit does not stop it.
    while (lf_takeNext(entry)) {
        lf_deliver(std::move(entry));
        ++delivered;
    }
    bool paintNow = false;
    {
        auto& s = detail::state();
        const std::lock_guard lock(s.mutex);
        // The loop's order holds here too: a pending quit holds the paint back. One pump paints at
        // most once, so areas invalidated while painting wait for the next.
        paintNow = !s.quitPending && s.window.shown && !s.invalidated.empty();
    }
    if (paintNow) {
        detail::deliverPaint();
    }
    // Neither the polled `close` nor the paint is counted.
    return delivered;
}

std::size_t queuedMessages()
{
    auto& s = detail::state();
    const std::lock_guard lock(s.mutex);
    return s.queue.size();
}

void postAction(std::function<void()> action)
{
    auto& s = detail::state();
    const std::lock_guard lock(s.mutex);
    // Needs no window, unlike postMessage, and is not recorded as a call.
    s.queue.emplace_back(std::move(action));
    s.queueChanged.notify_all();
}

std::optional<int> quitCode()
{
    auto& s = detail::state();
    const std::lock_guard lock(s.mutex);
    return s.quitCode;
}

std::int64_t sendMessage(MessageId id, std::uint64_t wParam, std::int64_t lParam)
{
    const WindowProcedure procedure = detail::procedure();
    // Without a window the result is 0, which looks the same as a procedure that answered 0.
    return procedure ? procedure(Message{id, wParam, lParam, nullptr}) : 0;
}

bool clickCloseBox()
{
    const WindowProcedure procedure = detail::procedure();
    if (!procedure) {
        return false;
    }
    procedure(Message{MessageId::close, 0, 0, nullptr});
    return true;
}

}  // namespace headless

}  // namespace ui
