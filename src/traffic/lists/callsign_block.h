#pragma once
// BLOCK_CALLSIGN keeps one live flight out of the simulator: the decoder drops
// its records, the creation test refuses it, and the once-a-second task
// removes it when it is already there. The window hands Enter in its box and
// the "Unblock" button to the main loop, which runs these.

// Enter in the BLOCK_CALLSIGN box: validates the typed callsign (4 to 8
// characters, upper-cased), stores and saves it and asks for its removal; an
// emptied box lifts the block.
void gf_blockCallsign();
// "Unblock" and an emptied box: lifts the block, when one is set.
void gf_unblockCallsign();
// The once-a-second task's part when the block changed: removes the first live
// aircraft in the simulator with the blocked callsign, and clears the request.
void gf_serveBlockCallsignRequest();
