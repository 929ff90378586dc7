#pragma once
// The FLTK canvas (private to this folder): draws with fl_* calls into the
// widget being drawn; coordinates are the main window's.

#include "platform/ui/ui.h"

namespace ui::fltk {

class FltkCanvas : public Canvas {
public:
    FltkCanvas();
    ~FltkCanvas() override;

    BackgroundMode backgroundMode() const;
    Colour backgroundColour() const;
};

// The default font's size in pixels: about the width of the labels the window
// packs tightly (the Windows default font is larger but narrower).
inline constexpr int defaultFontPixels = 13;

}  // namespace ui::fltk
