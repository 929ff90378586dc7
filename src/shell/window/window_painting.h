#pragma once
// Painting of the main window: always the whole window, from the window's
// record (texts copied under its status lock, everything else atomics) and the
// settings. Runs on the GUI thread only, for every paint message.

#include "platform/ui/ui.h"

// Paints bands, lines, the simulator and RealTraffic panel with its lights, the
// labels beside the controls, the park-airport panel and the status line.
void gf_paint(ui::Canvas& canvas);
