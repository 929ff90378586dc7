#pragma once
// The livery index: the scanned liveries by airline and type. Built once per
// process on the start-up thread from g_scannedLiveries (sorted by airline and
// type); only read afterwards, by the main loop, without locks.
//
// g_liveryIndex owns every livery title of the program. Every other table holds
// string views of those titles. They are taken only once the index is complete
// (its vectors and strings never move again), and every holder of such views is
// emptied together with the index (gf_resetLiveryIndex).

#include "foundation/text/string_map.h"

#include <string>
#include <string_view>
#include <vector>

struct LiveryTitleEntry {
    std::string title;
    bool cargo = false;
};

using TypeLiveries = StringMap<std::vector<LiveryTitleEntry>>;  // type -> its liveries in list order

// airline -> type -> liveries; a key exists only with at least one livery.
extern StringMap<TypeLiveries> g_liveryIndex;

// One pass over g_scannedLiveries grouping runs of airline and type. A key that
// is stored already is never replaced: in a list that is not grouped (a
// hand-edited read-back file) later runs are dropped, with one warning per
// airline that lost liveries.
void gf_buildLiveryIndex();
// Empties the index (with the look-up of its titles).
void gf_clearLiveryIndex();

// The view of the index's copy of title (one of them, when two liveries have
// it); an empty view when no livery has it or the index was not built by
// gf_buildLiveryIndex. Used while registration codes are read, not by matching.
std::string_view gf_findLiveryTitle(std::string_view title);
// The airline has liveries (passenger or cargo) of the type.
bool gf_airlineHasType(std::string_view airline, std::string_view type);
