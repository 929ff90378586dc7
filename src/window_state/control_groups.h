#pragma once
// The groups of the main window's controls that are enabled and disabled
// together, by the start-up, the run phase, the commands and the static
// parking. Each control is reached by its id through the window layer.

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
