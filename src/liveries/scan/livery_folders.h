#pragma once
// The root folders of a livery scan: the user's folders (lfolder0 to lfolder9)
// or the AI-traffic packages found in the simulator's Community folder, each
// walked with its priority (1 highest: the first existing folder).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Priorities run from 1 to this; every later folder gets it too.
inline constexpr int g_lowestLiveryPriority = 10;

// What the folder scans of one run share.
struct LiveryFolderTally {
    int priority = 0;             // the priority given last
    std::uint64_t total = 0;      // liveries found in all folders so far
    std::uint64_t sizeBefore = 0; // size of g_scannedLiveries after the previous folder
};

// Walks one root folder with the next priority and logs what it added. An
// empty text does nothing; a missing path or one that is no folder is logged
// and uses no priority. Filesystem errors of the tests are thrown.
void gf_scanLiveryFolder(LiveryFolderTally& tally, const std::string& folder);

// Appends the AI-traffic package folders among the Community folder's entries
// (one level, in name order, each path once), logging each. Thrown when the
// folder cannot be listed.
void gf_findAutomaticLiveryFolders(const std::filesystem::path& community, std::vector<std::string>& found);
