#pragma once
// One livery found by the livery scan, the scan's working list and the set of
// titles registered during a scan (a title makes one livery only, whichever
// file holds it).

#include "liveries/scan/title_set.h"

#include <cstdint>
#include <list>
#include <mutex>
#include <string>

struct LiveryData {
    std::string airline;  // ICAO airline code; "PVT" private, "ZZZ" generic
    std::string type;     // ICAO type designator, at most 4 characters
    std::string title;    // the title the simulator creates the AI object with
    std::string atcId;    // registration; may be empty
    int priority = 0;     // root folder number, 1 highest; 0 when read back from the file
    bool cargo = false;

    LiveryData() = default;
    // With unique, the title is registered in g_scannedTitles; a title that was
    // there already gives the all-empty record (recognised by its empty airline).
    LiveryData(int priority, std::string airline, std::string type, bool cargo, std::string title, std::string atcId,
               bool unique);

    // Title, airline, type, ATC id and cargo equal; priority is not compared.
    bool operator==(const LiveryData& other) const;
    // By airline, type, ATC id, title (bytewise); priority and cargo take no part.
    bool operator<(const LiveryData& other) const;

    // "{:3} {:4}" with airline and type.
    std::string airlineTypeText() const;
};

// The working list of one scan or read-back, changed on the start-up thread only.
extern std::list<LiveryData> g_scannedLiveries;
// Titles registered in the current scan, under g_scannedTitlesMutex.
extern TitleSet g_scannedTitles;
extern std::mutex g_scannedTitlesMutex;

// Keeps, per airline and type, only the liveries of the smallest priority
// number; one line per removed livery goes to g_skippedOnPriorityLines.
// Returns the number removed.
std::uint64_t gf_removeLowerPriorityLiveries();
