// Keeping the window above the others: FLTK 1.3 has no call for it, so the
// window manager is asked through the extended window-manager hints
// (_NET_WM_STATE_ABOVE). Without a window manager nobody answers and the
// request has no effect.

#include "platform/ui/fltk/fltk_main_window.h"
#include "platform/ui/fltk/fltk_state.h"

#include <FL/x.H>

namespace ui::fltk {

namespace {
// _NET_WM_STATE actions and the source "normal application".
constexpr long netWmStateRemove = 0;
constexpr long netWmStateAdd = 1;
constexpr long sourceApplication = 1;
}  // namespace

void applyTopmost(bool topmost)
{
    MainWindowWidget* window = state().window;
    if (window == nullptr || fl_display == nullptr) {
        return;
    }
    const Window xid = fl_xid(window);
    if (xid == 0) {
        return;  // not shown yet: showMainWindow applies it
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = xid;
    event.xclient.message_type = XInternAtom(fl_display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = topmost ? netWmStateAdd : netWmStateRemove;
    event.xclient.data.l[1] = static_cast<long>(XInternAtom(fl_display, "_NET_WM_STATE_ABOVE", False));
    event.xclient.data.l[2] = 0;
    event.xclient.data.l[3] = sourceApplication;
    XSendEvent(fl_display, DefaultRootWindow(fl_display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XFlush(fl_display);
}

}  // namespace ui::fltk
