#pragma once
// What one paint of the main window draws, noted first and then drawn in the
// noted order. A text is drawn once it is known where the next text of its
// line (the same top) begins, so that it can be cut there instead of running
// into it; and without control characters, which the window never draws (a
// font shows them as box glyphs).

#include "platform/ui/ui.h"

#include <string>
#include <string_view>
#include <vector>

class PaintList {
public:
    void fillRect(const ui::Rect& rect, ui::Colour brush);
    void line(ui::Point from, ui::Point to, ui::Colour pen);
    // The text with its top-left corner at (x, y), in the colour.
    void text(int x, int y, std::string_view utf8, ui::Colour colour);

    // Draws everything on the canvas. A text wider than the room up to the next
    // text of its line is cut between characters, a blank's width before that
    // text. A text that cannot be drawn (invalid UTF-8) is logged and left out.
    void drawOn(ui::Canvas& canvas) const;

private:
    struct Step {
        enum class Kind { fill, line, text } kind = Kind::fill;
        ui::Rect rect{};
        ui::Point from{};
        ui::Point to{};
        std::string text;
        std::string shown;  // text without its control characters, what is drawn
        ui::Colour colour = 0;
    };
    // Where the next text of the line of the text step at index begins; -1 when none follows.
    int nextTextX(std::size_t index) const;
    void drawText(ui::Canvas& canvas, const Step& step, int nextX) const;

    std::vector<Step> steps_;
};

// The UTF-8 text without C0 controls, DEL and C1 controls (U+0080 to U+009F).
std::string gf_withoutControlCharacters(std::string_view utf8);
// The longest start of the valid UTF-8 text, cut between characters, that the
// canvas draws at most maxWidth pixels wide (empty when not even one character fits).
std::string gf_cutToWidth(const ui::Canvas& canvas, std::string_view utf8, int maxWidth);
