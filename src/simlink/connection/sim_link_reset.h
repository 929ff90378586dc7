#pragma once
// Start and end of a run of the simulator link's state.

// Run phase, before the SimConnect thread starts: room in the position batches
// and the sent creations, and the failure flag cleared.
void gf_prepareSimLinkRun();

// Exit, before a restart and after the SimConnect thread has ended: the queues,
// batches, sent creations and new objects emptied, the batch pointers and the
// failure count reset, the connection handle none, the user data zeroed and the
// user's object id back to 2. The frame rate is kept.
void gf_resetSimLink();
