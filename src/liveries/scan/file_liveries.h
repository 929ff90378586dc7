#pragma once
// What one aircraft.cfg gives the livery scan: its liveries in the order made
// and the claim of each section on its title.
//
// A title makes one livery only, whichever file holds it. The worker tasks read
// their files in any order and at any speed, so they only claim titles; the
// walk settles the claims of each file on its own thread in walk order. The
// file first in walk order keeps a title, and two scans of one tree give the
// same liveries whatever the number of workers.

#include "liveries/scan/livery_data.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <vector>

// One section's liveries, all of one title.
// When the title is taken, each of them costs an IncompleFltsimSections line,
// made only then: takenFormat with the file's folder, the header and the title.
struct TitleClaim {
    std::size_t liveries = 0;  // the next this many liveries of the file's list
    const char* takenFormat = "";
    std::string header;
    std::string title;
    std::uint64_t titleHash = 0;  // TitleSet::hashOf the title, taken where the title was made
};

struct FileLiveries {
    std::string folder;  // the file's folder, named in the report lines
    std::list<LiveryData> liveries;
    std::vector<TitleClaim> claims;  // in list order; together they hold every livery
};

// Appends the section's liveries (all of one title; none: nothing) with their claim.
void gf_addSectionLiveries(FileLiveries& file, std::list<LiveryData> liveries, const char* takenFormat,
                           std::string_view folder, std::string_view header, std::string title);

// Registers each claim's title in g_scannedTitles, in list order: a title that
// is taken already drops the claim's liveries, each with its report line.
// Returns the liveries that stand, in order.
std::list<LiveryData> gf_settleTitleClaims(FileLiveries&& file);
