// The headless canvas, which records what is drawn, and the painting of the window.

#include "platform/ui/headless/headless_state.h"

#include <fmt/format.h>

#include <algorithm>

namespace ui {

// What a canvas keeps in this back end: the operations, in drawing order.
struct Canvas::Impl {
    std::vector<headless::PaintOp> operations;
};

Canvas::Canvas(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defaulted here, where Impl is complete: the unique_ptr needs the full type to delete it.
Canvas::~Canvas() = default;

void Canvas::fillRect(const Rect& rect, Colour brush)
{
    headless::PaintOp op;
    op.kind = headless::PaintOp::Kind::fillRect;
    op.colour = brush;
    op.rect = rect;
    impl_->operations.push_back(std::move(op));
}

void Canvas::polyline(std::span<const Point> points, Colour pen)
{
    // A line needs two points; fewer draw nothing.
    if (points.size() < 2) {
        return;
    }
    headless::PaintOp op;
    op.kind = headless::PaintOp::Kind::polyline;
    op.colour = pen;
    // Copies the points, since a span does not own them and the record outlives the call.
    op.points.assign(points.begin(), points.end());
    impl_->operations.push_back(std::move(op));
}

void Canvas::text(int x, int y, std::string_view utf8)
{
    requireValidUtf8(utf8);
    headless::PaintOp op;
    op.kind = headless::PaintOp::Kind::text;
    // The style is copied at the moment of drawing, so a later change of colour or font leaves
    // recorded texts as they were.
    op.colour = style_.textColour;
    op.at = Point{x, y};
    op.text = std::string(utf8);
    op.backgroundMode = style_.backgroundMode;
    op.backgroundColour = style_.backgroundColour;
    op.fontSize = style_.fontSize;
    impl_->operations.push_back(std::move(op));
}

int Canvas::textWidth(std::string_view utf8) const
{
    requireValidUtf8(utf8);
    // Qualified, because the plain name would find this member function instead.
    return headless::textWidth(utf8, style_.fontSize);
}

namespace headless {

// "A1é" is 7 + 8 + 7 = 22 at the default size: é has two bytes, and the second, 0xA9, is skipped
// as a continuation byte.
int textWidth(std::string_view utf8, int fontSize)
{
    int width = 0;
    for (const char c : utf8) {
        // Every byte but a continuation byte starts a character.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            width += c >= '0' && c <= '9' ? digitWidthPx : glyphWidthPx;
        }
    }
    // Zero and negative sizes both mean the default, which needs no scaling.
    if (fontSize <= 0 || fontSize == defaultFontPixels) {
        return width;
    }
    // Adding half the divisor rounds to the nearest pixel: 22 at size 20 is (440 + 6) / 13 = 34,
    // where plain division would give 33.
    return (width * fontSize + defaultFontPixels / 2) / defaultFontPixels;
}

void setPaintObserver(std::function<void(const std::vector<PaintOp>&)> observer)
{
    auto& s = detail::state();
    const std::lock_guard lock(s.mutex);
    s.paintObserver = std::move(observer);
}

RecordingCanvas::RecordingCanvas() : Canvas(std::make_unique<Impl>()) {}

RecordingCanvas::~RecordingCanvas() = default;

const std::vector<PaintOp>& RecordingCanvas::operations() const
{
    // Refers to the canvas's live list: it grows with further drawing and ends with the canvas, so
    // copy it to keep it.
    return impl().operations;
}

Colour RecordingCanvas::textColour() const
{
    return textStyle().textColour;
}

BackgroundMode RecordingCanvas::backgroundMode() const
{
    return textStyle().backgroundMode;
}

Colour RecordingCanvas::backgroundColour() const
{
    return textStyle().backgroundColour;
}

int RecordingCanvas::fontSize() const
{
    return textStyle().fontSize;
}

std::ostream& operator<<(std::ostream& out, const PaintOp& op)
{
    switch (op.kind) {
    case PaintOp::Kind::fillRect:
        // The width of 8 includes the 0x, which leaves six digits: colour 255 prints as 0x0000ff.
        return out << fmt::format("fillRect({}, {}, {}, {}) {:#08x}", op.rect.left, op.rect.top, op.rect.right,
                                  op.rect.bottom, op.colour);
    case PaintOp::Kind::polyline:
        out << "polyline(";
        for (const Point& p : op.points) {
            out << fmt::format("({}, {})", p.x, p.y);
        }
        return out << fmt::format(") {:#08x}", op.colour);
    case PaintOp::Kind::text:
        return out << fmt::format("text({}, {}) \"{}\" {:#08x}", op.at.x, op.at.y, op.text, op.colour);
    }
    return out;
}

std::vector<Rect> invalidatedAreas()
{
    auto& s = detail::state();
    const std::lock_guard lock(s.mutex);
    return s.invalidated;
}

bool paintPending()
{
    auto& s = detail::state();
    const std::lock_guard lock(s.mutex);
    // Does not ask whether the window is shown: a hidden one can have a paint pending that the
    // pump will not deliver yet.
    return !s.invalidated.empty();
}

std::vector<PaintOp> paint()
{
    return detail::deliverPaint();
}

std::vector<PaintOp> lastPaint()
{
    auto& s = detail::state();
    const std::lock_guard lock(s.mutex);
    return s.lastPaint;
}

int paintCount()
{
    auto& s = detail::state();
    const std::lock_guard lock(s.mutex);
    return s.paintCount;
}

std::optional<Colour> controlBackground(ControlId id)
{
    // Both are copies, so the message below is sent with no lock held.
    const auto c = detail::state().controls.find(id);
    const WindowProcedure procedure = detail::procedure();
    if (!c || !procedure || c->kind == ControlKind::pushButton) {
        return std::nullopt;
    }
    // A fresh canvas for this one message: the procedure sets the background colour on it, and
    // nothing from an earlier paint shows through.
    RecordingCanvas canvas;
    const MessageId message = c->kind == ControlKind::editBox ? MessageId::ctlColorEdit : MessageId::ctlColorStatic;
    // The result serves only as a yes or no; the colour itself is read from the canvas.
    if (procedure(Message{message, static_cast<std::uint64_t>(static_cast<std::uint32_t>(id)), 0, &canvas}) == 0) {
        return std::nullopt;
    }
    return canvas.backgroundColour();
}

const PaintOp* findText(std::span<const PaintOp> ops, std::string_view text)
{
    const auto it = std::find_if(ops.begin(), ops.end(),
                                 [&](const PaintOp& op) { return op.kind == PaintOp::Kind::text && op.text == text; });
    // Points into the caller's own operations, so keep them in a variable: a pointer into the
    // result of a bare paint() call would dangle once that statement ends.
    return it == ops.end() ? nullptr : &*it;
}

std::vector<PaintOp> texts(std::span<const PaintOp> ops)
{
    std::vector<PaintOp> out;
    std::copy_if(ops.begin(), ops.end(), std::back_inserter(out),
                 [](const PaintOp& op) { return op.kind == PaintOp::Kind::text; });
    return out;
}

namespace detail {

std::vector<PaintOp> deliverPaint()
{
    // Without a window nothing happens: the paint count, the last paint and the invalidated areas
    // stay as they are.
    const WindowProcedure procedure = detail::procedure();
    if (!procedure) {
        return {};
    }
    {
        // Areas invalidated while painting ask for the next paint.
        auto& s = state();
        const std::lock_guard lock(s.mutex);
        // One paint answers all areas collected so far, however many there are.
        s.invalidated.clear();
    }
    RecordingCanvas canvas;
    procedure(Message{MessageId::paint, 0, 0, &canvas});
    std::function<void(const std::vector<PaintOp>&)> observer;
    {
        auto& s = state();
        const std::lock_guard lock(s.mutex);
        // The operations and the count change under one lock, before the observer runs, so an
        // observer that asks for lastPaint or paintCount already sees this paint.
        s.lastPaint = canvas.operations();
        ++s.paintCount;
        observer = s.paintObserver;
    }
    // Outside the lock: the observer may ask the layer anything.
    if (observer) {
        observer(canvas.operations());
    }
    // Taken from this canvas and not from lastPaint, which the observer may have replaced by
    // painting again or by a reset.
    return canvas.operations();
}

}  // namespace detail

}  // namespace headless

}  // namespace ui
