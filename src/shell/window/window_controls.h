#pragma once
// The main window's controls: their placement (check boxes, edit boxes and the
// three buttons, created once when the window is created). The groups of
// controls enabled and disabled together are window_state/control_groups.h.

// The body of the window's creation: every control in table order, then a
// repaint of the settings area. Check boxes start enabled, edit boxes and
// buttons disabled.
void gf_createControls();
