#pragma once
// A live aircraft takes a stand: the static aircraft on it make place, and so
// does the first static on each neighbouring stand whose wings would touch its
// own. Main-loop thread; log lines with LOG on.

#include "airports/files/stand.h"
#include "traffic/records/aircraft_record.h"

// The first static whose stand is this one decides, whatever its state: one
// in the simulator is removed; one whose creation is requested has its
// waiting request dropped (gf_dropPendingStaticCreations), or, when the
// request has already gone to the simulator, is marked to be removed as soon
// as it is created. Then, for each neighbour number of the stand in order,
// the first static on that neighbour in the simulator whose span overlaps the
// live aircraft's is removed.
void gf_clearStandForLive(const AircraftRecord& live, const Stand& stand);
