#pragma once
// Leaving the park airport: its learned file saved when something was learned
// or a parking setting changed, and the park airport, its file and its stands
// forgotten; with the aircraft parked there removed first when the user has
// flown away or the program exits. Main-loop thread, or the exit thread once
// the main loop has ended.

// Saves the learned file when a file is loaded and there are learned changes
// or parameter changes, then forgets the park airport: the file's marks, the
// park panel, the "Flush static" button and parking_percentage box disabled,
// the traffic client's park elevation gone, the plan, its removals and the
// stands emptied. A failed save is reported and the leave goes on.
void gf_leaveParkAirport();

// Removes every static aircraft and every parked live aircraft, releases the
// stands of the other live aircraft in the simulator, leaves the park airport
// and puts MAX_LIVE back to the user's own value (a learned file may have set
// another), applying it.
void gf_clearParkedAircraft();
