#pragma once
// Reading an airport's learned file (an airport parking file the program
// wrote when it left the park airport) into the archived stands just read:
// its stored parking settings take effect, a hand-made learned file replaces
// the whole stand list, otherwise learned radii, cargo marks and options are
// merged into the archived stands and the stands made by hand are appended.

#include "airports/files/stand.h"
#include "airports/park/park_airport_state.h"

#include <pugixml.hpp>

#include <filesystem>
#include <string>
#include <vector>

// Reads the learned file at path into stands (the caller's list, which it
// swaps into g_stands under the stand lock) and the settings, and sets
// handmade when the file says it is hand-made (clears it otherwise). info is
// the archived file's own information (its airport name is compared). Never
// throws: a file that does not load is copied to {name}.0.xml (the file itself
// stays) and nothing is used; a refused meta block uses nothing; every other
// failure is logged and what was read until then stays. Main-loop thread.
//
// Returns why the file was not read whole, empty when it was (or did not load
// at all and was copied): a refused meta block, a failure that ended the read
// early (its text), or stands and options of a hand-made file that the stand
// list reader passes over. A save then would write back less than the file
// holds, so the file is to be left as it is during this visit; the status line
// and a warning name the file and the reason.
std::string gf_readLearned(const std::filesystem::path& path, const AirportFileInfo& info,
                           std::vector<Stand>& stands, bool& handmade);
// Merges a learned "parkpos" into the stand of the same id (false, nothing
// changed, for another id): a learned radius (not one that is no finite
// number) and cargo mark, and the options (learned, numbered on from the
// stand's last option) that are not the same as one the stand has.
bool gf_mergeLearnedStand(const pugi::xml_node& parkpos, Stand& stand);
// The same learned use: same day, soft mark, registration, airline and type,
// and at least one half hour in common.
bool gf_sameOption(const StandOption& a, const StandOption& b);
