#pragma once
// Helpers of the display tests: shell commands against the X server, polling,
// screenshots as RGB pixels and the close box as a window manager sends it.

#include "platform/ui/ui.h"

#include <X11/Xlib.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace ztest::x {

struct Shell {
    std::string stdoutText;
    int exitCode = -1;
};

inline Shell run(const std::string& command)
{
    Shell result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    char buffer[4096];
    std::size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        result.stdoutText.append(buffer, n);
    }
    result.exitCode = pclose(pipe);
    return result;
}

// Polls every 20 ms until the condition holds; false when the deadline passed.
inline bool waitFor(const std::function<bool()>& condition, int deadlineMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// A screenshot as RGB pixels.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;

    ui::Colour at(int x, int y) const
    {
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
        return ui::rgb(pixels[i], pixels[i + 1], pixels[i + 2]);
    }
    // Whether any pixel of the rectangle (right and bottom exclusive) has, or has not, the colour.
    bool any(const ui::Rect& r, const std::function<bool(ui::Colour)>& test) const
    {
        for (int y = r.top; y < r.bottom && y < height; ++y) {
            for (int x = r.left; x < r.right && x < width; ++x) {
                if (test(at(x, y))) {
                    return true;
                }
            }
        }
        return false;
    }
};

// A binary PPM as xwdtopnm writes it; empty when it is none.
inline Picture readPpm(const std::string& bytes)
{
    Picture p;
    std::size_t pos = 0;
    const auto field = [&] {
        while (pos < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[pos]))) {
            ++pos;
        }
        std::size_t end = pos;
        while (end < bytes.size() && !std::isspace(static_cast<unsigned char>(bytes[end]))) {
            ++end;
        }
        std::string f = bytes.substr(pos, end - pos);
        pos = end;
        return f;
    };
    if (field() != "P6") {
        return p;
    }
    const int w = std::stoi(field());
    const int h = std::stoi(field());
    if (std::stoi(field()) != 255) {
        return p;
    }
    ++pos;  // the single blank before the pixels
    const std::size_t size = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3;
    if (bytes.size() - pos < size) {
        return p;
    }
    p.width = w;
    p.height = h;
    p.pixels.assign(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                    bytes.begin() + static_cast<std::ptrdiff_t>(pos + size));
    return p;
}

// The window's content now.
inline Picture screenshot(const std::string& windowId)
{
    return readPpm(run("xwd -silent -id " + windowId + " | xwdtopnm 2>/dev/null").stdoutText);
}

// Sends WM_DELETE_WINDOW as a window manager does for the close box.
inline bool sendCloseBox(unsigned long window)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XCloseDisplay(display);
    return true;
}

}  // namespace ztest::x
