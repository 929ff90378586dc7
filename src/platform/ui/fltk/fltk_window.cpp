// The FLTK main window, its message queue and message loop.

#include "foundation/log.h"
#include "platform/ui/fltk/fltk_canvas.h"
#include "platform/ui/fltk/fltk_main_window.h"
#include "platform/ui/fltk/fltk_state.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <fmt/format.h>

#include <utility>

namespace ui {

using fltk::state;

namespace {

// Fl::wait's "forever", in seconds.
constexpr double waitForeverSeconds = 1e20;

// The close box asks the program; Escape, which FLTK also routes here, does nothing.
void lf_windowCallback(Fl_Widget*, void*)
{
    if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) {
        return;
    }
    fltk::callProcedure(Message{MessageId::close, 0, 0, nullptr});
}

// The GUI thread's side of wakeGuiThread: widgets, window and posted messages.
void lf_onAwake(void*)
{
    auto& s = state();
    std::deque<fltk::QueuedMessage> messages;
    std::set<ControlId> changed;
    bool redraw = false;
    bool topmostChanged = false;
    bool topmost = false;
    bool move = false;
    Rect rect;
    {
        const std::lock_guard lock(s.mutex);
        s.awakePending = false;
        messages.swap(s.queue);
        changed.swap(s.changedControls);
        std::swap(redraw, s.redrawRequested);
        std::swap(topmostChanged, s.topmostChanged);
        std::swap(move, s.moveRequested);
        topmost = s.topmost;
        rect = s.windowRect;
    }
    if (s.window == nullptr) {
        return;
    }
    for (const ControlId id : changed) {
        fltk::syncControl(id);
    }
    if (move) {
        s.window->position(rect.left, rect.top);
    }
    if (topmostChanged) {
        fltk::applyTopmost(topmost);
    }
    if (redraw) {
        s.window->redraw();
    }
    for (const auto& m : messages) {
        if (s.window == nullptr) {
            break;  // destroyed by an earlier message
        }
        fltk::callProcedure(Message{m.id, m.wParam, m.lParam, nullptr});
    }
}

// The GUI thread's side of a close request from outside: the close box's path.
void lf_onCloseRequest(FL_SOCKET, void*)
{
    const std::function<int()> take = state().takeCloseRequests;
    if (take && take() > 0 && state().window != nullptr) {
        fltk::callProcedure(Message{MessageId::close, 0, 0, nullptr});
    }
}

bool lf_openDisplay()
{
    if (fl_display != nullptr) {
        return true;
    }
    // FLTK's own opening ends the process when there is no display.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        gf_logWarning("ui: cannot open the X display");
        return false;
    }
    fl_open_display(display);
    return true;
}

}  // namespace

namespace fltk {

State& state()
{
    static State s;
    return s;
}

bool onGuiThread()
{
    auto& s = state();
    const std::lock_guard lock(s.mutex);
    return s.windowExists && s.guiThread == std::this_thread::get_id();
}

void wakeGuiThread()
{
    auto& s = state();
    {
        const std::lock_guard lock(s.mutex);
        if (!s.windowExists || s.awakePending) {
            return;
        }
        s.awakePending = true;
    }
    // Fl::awake writes one word into a pipe the GUI thread reads; with one wake
    // outstanding at most the pipe never fills, so this never blocks.
    if (Fl::awake(lf_onAwake, nullptr) != 0) {
        const std::lock_guard lock(state().mutex);
        state().awakePending = false;
    }
}

std::int64_t callProcedure(const Message& message)
{
    // A copy: the procedure may replace or destroy the window's own.
    const WindowProcedure procedure = state().procedure;
    if (!procedure) {
        return 0;
    }
    try {
        return procedure(message);
    } catch (const std::exception& e) {
        gf_logWarning(fmt::format("ui: window procedure exception {}, message {:#x}", e.what(),
                                  static_cast<std::uint32_t>(message.id)));
    } catch (...) {
        gf_logWarning(fmt::format("ui: window procedure exception, message {:#x}",
                                  static_cast<std::uint32_t>(message.id)));
    }
    return 0;
}

MainWindowWidget::MainWindowWidget(int x, int y, int width, int height, const char* title)
    : Fl_Double_Window(x, y, width, height)
{
    copy_label(title);
}

void MainWindowWidget::draw()
{
    if (damage() & ~FL_DAMAGE_CHILD) {
        // The erase: the window's background brush is black.
        fl_rectf(0, 0, w(), h(), FL_BLACK);
        FltkCanvas canvas;
        callProcedure(Message{MessageId::paint, 0, 0, &canvas});
    }
    draw_children();
}

void MainWindowWidget::resize(int x, int y, int width, int height)
{
    Fl_Double_Window::resize(x, y, width, height);
    auto& s = state();
    const std::lock_guard lock(s.mutex);
    s.windowRect = Rect{x, y, x + width, y + height};
}

}  // namespace fltk

bool createMainWindow(std::string_view title, int x, int y, int width, int height, WindowProcedure procedure)
{
    auto& s = state();
    if (s.window != nullptr || !procedure || width <= 0 || height <= 0 || !lf_openDisplay()) {
        return false;
    }
    // Once per process: from here on other threads may wake this one.
    static const bool locked = (Fl::lock(), true);
    static_cast<void>(locked);

    {
        const std::lock_guard lock(s.mutex);
        s.windowExists = true;
        s.guiThread = std::this_thread::get_id();
        s.windowRect = Rect{x, y, x + width, y + height};
        s.topmost = false;
        s.quitRequested = false;
    }
    s.procedure = std::move(procedure);
    auto* window = new fltk::MainWindowWidget(x, y, width, height, std::string(title).c_str());
    window->end();
    window->size_range(width, height, width, height);
    window->callback(lf_windowCallback);
    s.window = window;

    if (fltk::callProcedure(Message{MessageId::create, 0, 0, nullptr}) == -1) {
        fltk::destroyControlWidgets();
        delete window;
        s.window = nullptr;
        s.procedure = nullptr;
        const std::lock_guard lock(s.mutex);
        s.windowExists = false;
        return false;
    }
    return true;
}

void showMainWindow()
{
    auto& s = state();
    if (s.window == nullptr) {
        return;
    }
    s.window->show();
    // Let the X server map it before the first paint and the window-manager hints.
    Fl::flush();
    bool topmost = false;
    {
        const std::lock_guard lock(s.mutex);
        topmost = s.topmost;
    }
    if (topmost) {
        fltk::applyTopmost(true);
    }
}

void destroyMainWindow()
{
    auto& s = state();
    if (s.window == nullptr) {
        return;
    }
    fltk::callProcedure(Message{MessageId::destroy, 0, 0, nullptr});
    {
        const std::lock_guard lock(s.mutex);
        s.windowExists = false;
        s.queue.clear();
        s.changedControls.clear();
    }
    fltk::destroyControlWidgets();
    s.window->hide();
    delete s.window;
    s.window = nullptr;
    s.procedure = nullptr;
    Fl::flush();
}

int runMessageLoop()
{
    auto& s = state();
    while (!s.quitRequested.load()) {
        Fl::wait(waitForeverSeconds);
    }
    s.quitRequested = false;
    return s.quitCode.load();
}

void postQuit(int code)
{
    auto& s = state();
    s.quitCode = code;
    s.quitRequested = true;
    if (!fltk::onGuiThread()) {
        Fl::awake();
    }
}

bool postMessage(MessageId id, std::uint64_t wParam, std::int64_t lParam)
{
    auto& s = state();
    {
        const std::lock_guard lock(s.mutex);
        if (!s.windowExists) {
            return false;
        }
        s.queue.push_back(fltk::QueuedMessage{id, wParam, lParam});
    }
    fltk::wakeGuiThread();
    return true;
}

void invalidate(const Rect&)
{
    // Painting always paints the whole window, so the area only asks for it.
    if (fltk::onGuiThread()) {
        if (state().window != nullptr) {
            state().window->redraw();
        }
        return;
    }
    {
        const std::lock_guard lock(state().mutex);
        state().redrawRequested = true;
    }
    fltk::wakeGuiThread();
}

Rect windowRect()
{
    auto& s = state();
    const std::lock_guard lock(s.mutex);
    return s.windowRect;
}

void moveWindow(int x, int y)
{
    auto& s = state();
    if (fltk::onGuiThread()) {
        if (s.window != nullptr) {
            s.window->position(x, y);
        }
        return;
    }
    {
        const std::lock_guard lock(s.mutex);
        if (!s.windowExists) {
            return;
        }
        const Rect r = s.windowRect;
        s.windowRect = Rect{x, y, x + (r.right - r.left), y + (r.bottom - r.top)};
        s.moveRequested = true;
    }
    fltk::wakeGuiThread();
}

void setTopmost(bool topmost)
{
    auto& s = state();
    {
        const std::lock_guard lock(s.mutex);
        if (!s.windowExists) {
            return;
        }
        s.topmost = topmost;
        s.topmostChanged = true;
    }
    if (fltk::onGuiThread()) {
        {
            const std::lock_guard lock(s.mutex);
            s.topmostChanged = false;
        }
        fltk::applyTopmost(topmost);
        return;
    }
    fltk::wakeGuiThread();
}

}  // namespace ui

namespace ui {

void watchCloseRequests(int fd, std::function<int()> take)
{
    auto& s = state();
    if (s.closeRequestFd >= 0) {
        Fl::remove_fd(s.closeRequestFd, FL_READ);
    }
    s.closeRequestFd = fd;
    s.takeCloseRequests = std::move(take);
    if (fd >= 0) {
        // A request made before the watch began is still in the pipe and wakes it at once.
        Fl::add_fd(fd, FL_READ, lf_onCloseRequest, nullptr);
    }
}

}  // namespace ui
