#pragma once
// Emptying the livery tables for a switch of the simulator (its check box or a
// new Community path), so that the next start-up scans and builds them again.

// Asked for by the switch (on the GUI thread): deletes output/LiveriesScanned.xml,
// so that the next start scans, and sets g_liveryResetPending, which the
// restart serves once the other threads have stopped.
void gf_requestLiveryIndexReset();

// Empties the livery index and every table that holds views of its titles
// (the views per airline and type, the registration-code titles and special
// titles), the similar types and the category fallback lists, and marks the
// tables unbuilt. Runs in the restart, after the main loop (which matches with
// these tables) and every other program thread have stopped; the traffic reset
// before it has emptied the aircraft records and their cached titles.
void gf_resetLiveryIndex();
