#pragma once
// The window's "Re-read" of the park-airport list: the list is read again
// from airports/my_park_airports.txt and, when the user's entry for the park
// airport names another stand, the reserved stand moves there.

#include <string>

// Re-reads the list (false, with its "airport {} is unknown" status, when a
// line names an unknown airport). With checkReservedStand the reserved stand
// moves to the first entry's stand when the user's ground state is known, the
// parking controls are not locked, the first entry is the park airport, the
// user stands on no stand and the entry names a stand other than the reserved
// one; message then says so, else it is "park airports and stands are okay".
// Main-loop thread.
bool gf_rereadParkAirports(bool checkReservedStand, std::string& message);
// Serves a pending "Re-read" (not while the parking controls are locked, when
// it waits): re-reads, shows the message, enables the "Re-read" button and
// the DESTINATION box again and clears the request. Main-loop thread.
void gf_handleRereadRequest();
