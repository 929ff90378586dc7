// The canvas's text style, the same for every back end.

#include "platform/ui/ui.h"

namespace ui {

void Canvas::setTextColour(Colour colour)
{
    style_.textColour = colour;
}

void Canvas::setBackgroundMode(BackgroundMode mode)
{
    style_.backgroundMode = mode;
}

void Canvas::setBackgroundColour(Colour colour)
{
    style_.backgroundColour = colour;
}

void Canvas::setFontSize(int pixels)
{
    style_.fontSize = pixels;
}

}  // namespace ui
