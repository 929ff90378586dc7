#pragma once
// The pixels the window's canvas draws a text with, drawn off the screen: a
// display test reads a text of the window from a screenshot by comparing it
// with these. Needs the X display the window uses; call on one thread at a time.

#include "platform/ui/ui.h"

#include <string_view>
#include <vector>

namespace ui::fltk {

struct TextPixels {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;  // row by row, three bytes a pixel

    Colour at(int x, int y) const;
};

// The text in the canvas's default font, in the colour, on a background of
// the other colour, in a box as wide as the text and as high as a line.
// Empty (width 0) when no display can be opened.
TextPixels drawTextOffScreen(std::string_view utf8, Colour colour, Colour background);

}  // namespace ui::fltk
