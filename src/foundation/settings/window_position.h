#pragma once
// The main window's position on the screen, MAIN_WINDOW_X and MAIN_WINDOW_Y.
// A position at a limit of its range (a window dragged off the screen) is never
// kept: it falls back to the default at start and to the previous position at
// the end.

// Before the window is created: both values from parameters.xml, clamped, no
// key appended; one at a limit takes its default and is saved. Without a
// readable file the values stay as they are.
void gf_readWindowPosition();

// When the program ends, with the window's left and top edge: each is clamped
// and saved; one at a limit then takes its previous value again and is saved.
void gf_saveWindowPosition(int left, int top);
