#pragma once
// Remembering the stand the user's aircraft stands on: the park-airport list
// keeps it as that airport's reserved stand, so the next visit finds the
// user's stand free of parked aircraft.

// Greatest ground speed at which the user's aircraft counts as standing (knots).
inline constexpr double g_userStandingSpeedKt = 2.0;

// When the user's ground state is known and the user's aircraft stands still
// on a stand of the park airport, and the first entry of the park-airport list
// is that airport with another stand: the entry takes the stand and
// my_park_airports.txt is rewritten. The simulator-link thread calls it when a
// flight or flight file has been loaded and when the thread ends. Takes the
// stand lock (and the user aircraft's lock before it).
void gf_rememberUserStand();
