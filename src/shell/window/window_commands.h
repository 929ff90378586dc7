#pragma once
// Clicks on the window's check boxes and buttons. A check box click toggles
// the setting, saves it at once and runs that setting's reaction; work that
// would touch the traffic is handed to the main loop or left to a request flag.

#include <cstdint>

// The command of a click (the control id in the low 16 bits): runs the
// reaction and repaints the settings area. False for an id that is no check
// box or button (an edit box's id included): nothing happens then.
bool gf_onCommand(std::uint64_t commandId);
