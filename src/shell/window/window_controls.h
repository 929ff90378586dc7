#pragma once
// The main window's controls: their placement (check boxes, edit boxes and the
// three buttons, created once when the window is created) and the groups of
// controls enabled and disabled together.

// The body of the window's creation: every control in table order, then a
// repaint of the settings area. Check boxes start enabled, edit boxes and
// buttons disabled.
void gf_createControls();

// The parking_percentage and MAX_FIT_FL boxes and the INITIAL_LOAD_ONLY,
// PARK_SOFT, PARK_FAKE and WEEK check boxes are usable exactly while
// RT_PARKTRAFFIC_ONLY is off; with it on the two boxes are emptied.
void gf_enableParkingControls();
// Locks the parking controls while a static parking plan is computed (main-loop thread).
void gf_lockParkingControls();
// Unlocks them again; the next renewal is 19 minutes away.
void gf_unlockParkingControls();

// The time-shift boxes and the SIM_TIME and KEEP_SIM_TIME_PAR check boxes are
// usable with a professional RealTraffic session; disabling also greys their labels.
// The three boxes stay disabled while SIM_TIME is on.
void gf_enableTimeShiftControls(bool enabled);
