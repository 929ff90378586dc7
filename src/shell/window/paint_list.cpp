/*
 * Records rectangles, lines and texts as steps and replays them on a canvas in the order added, so
 * later steps paint over earlier ones. Control characters are stripped when a text is noted. The
 * room for a text is worked out only while drawing, because its right-hand neighbour may be noted
 * after it. Drawing does not empty the list.
 */
#include "shell/window/paint_list.h"

#include "foundation/exceptions.h"
#include "foundation/log.h"

#include <fmt/format.h>

#include <stdexcept>

namespace {

constexpr unsigned char lf_c1Lead = 0xC2;  // the first byte of U+0080 to U+00BF
constexpr unsigned char lf_c1Last = 0x9F;  // the second byte of U+009F

bool lf_continuationByte(char c)
{
    // Continuation bytes have the top bits 10: 0xA9 masks to 0x80 and passes, 0x41 masks to 0x40
    // and does not.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

void PaintList::fillRect(const ui::Rect& rect, ui::Colour brush)
{
    Step step;
    step.kind = Step::Kind::fill;
    step.rect = rect;
    step.colour = brush;
    steps_.push_back(std::move(step));
}

void PaintList::line(ui::Point from, ui::Point to, ui::Colour pen)
{
    Step step;
    step.kind = Step::Kind::line;
    step.from = from;
    step.to = to;
    step.colour = pen;
    steps_.push_back(std::move(step));
}

void PaintList::text(int x, int y, std::string_view utf8, ui::Colour colour)
{
    Step step;
    step.kind = Step::Kind::text;
    step.from = ui::Point{x, y};
    // Both forms are own copies, so the caller's view need not last until drawOn; the unstripped
    // one serves the log messages.
    step.text = std::string(utf8);
    step.shown = gf_withoutControlCharacters(utf8);
    step.colour = colour;
    steps_.push_back(std::move(step));
}

int PaintList::nextTextX(std::size_t index) const
{
    const ui::Point at = steps_[index].from;
    int next = -1;
    // Searches the whole list, since the texts of a line may be noted in any order; texts starting
    // at the same x do not limit each other.
    for (const Step& other : steps_) {
        // A text that draws nothing takes no place.
        if (other.kind != Step::Kind::text || other.from.y != at.y || other.from.x <= at.x ||
            other.shown.empty()) {
            continue;
        }
        if (next < 0 || other.from.x < next) {
            next = other.from.x;
        }
    }
    return next;
}

void PaintList::drawText(ui::Canvas& canvas, const Step& step, int nextX) const
{
    // Caught for each text, so one that cannot be drawn does not stop the steps after it.
    try {
        std::string shown = step.shown;
        if (nextX >= 0) {
            const int room = nextX - step.from.x;
            if (canvas.textWidth(shown) > room) {
                // For texts at x 10 and 110 the room is 100: with a blank 4 wide, a text 130 wide
                // is cut to at most 96, while one 98 wide stays whole.
                shown = gf_cutToWidth(canvas, shown, room - canvas.textWidth(" "));
            }
        }
        canvas.setTextColour(step.colour);
        canvas.text(step.from.x, step.from.y, shown);
    } catch (const win32::Utf8ConversionException& e) {
        gf_logLine(fmt::format("{} conversion exception {}, error code: {}", step.text, e.what(), e.errorCode));
    } catch (const std::overflow_error& e) {
        gf_logLine(fmt::format("{} {}", step.text, e.what()));
    }
}

void PaintList::drawOn(ui::Canvas& canvas) const
{
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        const Step& step = steps_[i];
        switch (step.kind) {
        case Step::Kind::fill:
            canvas.fillRect(step.rect, step.colour);
            break;
        case Step::Kind::line: {
            const ui::Point points[] = {step.from, step.to};
            canvas.polyline(points, step.colour);
            break;
        }
        case Step::Kind::text:
            drawText(canvas, step, nextTextX(i));
            break;
        }
    }
}

std::string gf_withoutControlCharacters(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x20 || c == 0x7F) {
            continue;
        }
        // C1 controls take two bytes: C2 85 is dropped whole, while C2 A9 is kept because its
        // second byte lies above 9F.
        if (c == lf_c1Lead && i + 1 < utf8.size() && lf_continuationByte(utf8[i + 1]) &&
            static_cast<unsigned char>(utf8[i + 1]) <= lf_c1Last) {
            ++i;
            continue;
        }
        out += utf8[i];
    }
    return out;
}

std::string gf_cutToWidth(const ui::Canvas& canvas, std::string_view utf8, int maxWidth)
{
    // The places between characters, each a possible end.
    std::vector<std::size_t> ends;
    // The bytes 61 C3 A9 give the ends 1 and 3; 2 would split a character.
    for (std::size_t i = 1; i <= utf8.size(); ++i) {
        if (i == utf8.size() || !lf_continuationByte(utf8[i])) {
            ends.push_back(i);
        }
    }
    // Widths grow with the length: the longest start that fits, by halving.
    std::size_t fits = 0;  // the number of ends known to fit
    // One past the last count, so the whole text can still be found to fit. With five ends of
    // which three fit, the pair goes 0/6, 3/6, 3/4 and stops.
    std::size_t tooLong = ends.size() + 1;
    while (tooLong - fits > 1) {
        const std::size_t mid = fits + (tooLong - fits) / 2;
        // mid is a count of ends and at least 1, hence the index mid - 1.
        if (canvas.textWidth(utf8.substr(0, ends[mid - 1])) <= maxWidth) {
            fits = mid;
        } else {
            tooLong = mid;
        }
    }
    return fits == 0 ? std::string() : std::string(utf8.substr(0, ends[fits - 1]));
}
