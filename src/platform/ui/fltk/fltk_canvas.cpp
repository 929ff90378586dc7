#include "platform/ui/fltk/fltk_canvas.h"

#include "platform/ui/control_records.h"
#include "platform/ui/fltk/fltk_state.h"

#include <FL/Enumerations.H>
#include <FL/fl_draw.H>

#include <cstdlib>
#include <string>

namespace ui {

struct Canvas::Impl {
};

Canvas::Canvas(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Canvas::~Canvas() = default;

void Canvas::fillRect(const Rect& rect, Colour brush)
{
    // Right and bottom are exclusive, as the rectangle's width and height say.
    if (rect.right <= rect.left || rect.bottom <= rect.top) {
        return;
    }
    fl_rectf(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, fltk::toFlColour(brush));
}

void Canvas::polyline(std::span<const Point> points, Colour pen)
{
    fl_color(fltk::toFlColour(pen));
    // Thin lines: X draws every pixel from start to end, both included.
    fl_line_style(0);
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Point a = points[i - 1];
        Point b = points[i];
        // Each segment leaves out its end point; the next segment starts there.
        // An axis-parallel segment is shortened by that pixel (a slanted one keeps it).
        if (a.x == b.x && a.y == b.y) {
            continue;
        }
        if (a.y == b.y) {
            b.x += b.x > a.x ? -1 : 1;
        } else if (a.x == b.x) {
            b.y += b.y > a.y ? -1 : 1;
        }
        fl_line(a.x, a.y, b.x, b.y);
    }
}

void Canvas::text(int x, int y, std::string_view utf8)
{
    requireValidUtf8(utf8);
    if (utf8.empty()) {
        return;
    }
    fl_font(FL_HELVETICA, style_.fontSize > 0 ? style_.fontSize : fltk::defaultFontPixels);
    const std::string text(utf8);
    const int n = static_cast<int>(text.size());
    if (style_.backgroundMode == BackgroundMode::opaque) {
        fl_rectf(x, y, static_cast<int>(fl_width(text.c_str(), n) + 0.5), fl_height(),
                 fltk::toFlColour(style_.backgroundColour));
    }
    fl_color(fltk::toFlColour(style_.textColour));
    // FLTK draws from the baseline; the canvas places the top-left corner.
    fl_draw(text.c_str(), n, x, y + fl_height() - fl_descent());
}

int Canvas::textWidth(std::string_view utf8) const
{
    requireValidUtf8(utf8);
    if (utf8.empty()) {
        return 0;
    }
    fl_font(FL_HELVETICA, style_.fontSize > 0 ? style_.fontSize : fltk::defaultFontPixels);
    const std::string text(utf8);
    return static_cast<int>(fl_width(text.c_str(), static_cast<int>(text.size())) + 0.5);
}

namespace fltk {

FltkCanvas::FltkCanvas() : Canvas(std::make_unique<Impl>()) {}

FltkCanvas::~FltkCanvas() = default;

BackgroundMode FltkCanvas::backgroundMode() const
{
    return textStyle().backgroundMode;
}

Colour FltkCanvas::backgroundColour() const
{
    return textStyle().backgroundColour;
}

unsigned int toFlColour(Colour colour)
{
    return fl_rgb_color(redOf(colour), greenOf(colour), blueOf(colour));
}

}  // namespace fltk

}  // namespace ui
