#pragma once
// Registration-code titles: which installed livery was painted for a given
// registration, the first thing matching looks for. Three sources fill the
// table in this order, a later one replacing an earlier mapping of the same
// registration: the ATC ids of the scanned liveries, the registration-code file
// of the download server and the user's offline files in input/my_regcodes.
//
// Built on the start-up thread while the livery index is built (once per
// process), read by the main loop afterwards. The titles are views of the
// index's titles, emptied together with it.

#include "foundation/text/string_map.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// registration (plain, as its source writes it) -> title in g_liveryIndex.
extern StringMap<std::string_view> g_regcodeTitles;
// One title per registration marked special (a title may stand here several
// times): liveries of particular aircraft, avoided in a random pick.
extern std::vector<std::string_view> g_specialLiveryTitles;

// Registrations of 1 to this many characters are taken.
inline constexpr std::size_t g_maxRegcodeLength = 12;

// What one source added to the table.
struct RegcodeCounts {
    int added = 0;     // new mappings, and mappings that named the same title already
    int replaced = 0;  // mappings that named another title before
    int special = 0;
};

// Maps registration to title, replacing a mapping to another title, and counts
// it (special appends the title to g_specialLiveryTitles). Returns the title
// that was replaced, empty when none was.
std::string_view gf_enterRegcode(const std::string& registration, std::string_view title, bool special,
                                 RegcodeCounts& counts);
// ", {} regcode{} replaced" and ", {} regcode{} defined as special", each only
// for a count of at least 1.
std::string gf_regcodeCountsTail(const RegcodeCounts& counts);

// The registration-code file and the offline files, after the in-line codes:
// downloads and reads the file, reads the offline files and writes
// output/info/OfflineRegcodes.txt (or deletes it when there is nothing to say).
void gf_readRegcodeTitles();
// Reads the downloaded registration-code file input/temp.xml into the table,
// reporting into g_offlineRegcodeReport.
void gf_readAigRegcodeTitles();
