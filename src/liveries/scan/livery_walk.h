#pragma once
// The walk of one root folder of the livery scan: every aircraft.cfg below it
// (the name in any letter case) becomes a worker task; the results reach
// g_scannedLiveries on the walking thread only, in walk order, where each
// file's title claims are settled (file_liveries.h).
//
// The walk order is depth first with the entries of every folder in name order
// (byte order of their names), whatever order the file system lists them in,
// so the result, and which file keeps a title, is the same on every machine and
// with any number of workers. The workers, one per hardware thread
// (g_hardwareThreads, each task holding a worker slot while it runs), list the
// folders and read the files ahead of the walking thread, a bounded way ahead:
// what a walk holds does not grow with the number of files and folders it
// passes. A worker thread that cannot be started is logged; the walk goes on
// with those it has, and with none the walking thread lists and reads alone.
// A walk never returns while one of its workers runs, also when it ends early;
// once an exit or stop is pending it takes no further file and its workers
// start no further task.

#include <array>
#include <cstddef>
#include <filesystem>
#include <string_view>

// A path this many characters long, or longer, is not descended into.
inline constexpr std::size_t g_liveryWalkPathLimit = 250;
// Path words of scenery, navigation data and converted packages, which hold no
// AI liveries: the walk does not descend into a folder whose path holds one
// (case-sensitive).
inline constexpr std::array<std::string_view, 9> g_liveryWalkSkipWords = {
    "airport", "lvfr", "mkstudios", "simwings", "fsdreamteam", "navigraph", "flytampa", "inibuilds", "_CVT_"};

// Whether the walk goes below an entry with this full path: no skip word, shorter than the limit.
bool gf_walkMayDescend(std::string_view pathText);
// aircraft.cfg in any letter case.
bool gf_isLiveryFileName(const std::filesystem::path& file);
// The IVAO model packages' task reads the file ("ivao_x-csl" or "IVAO_MTL" in its path).
bool gf_isIvaoLiveryPath(std::string_view pathText);

// Adds every livery below root, with the priority, to g_scannedLiveries.
void gf_walkLiveryFolder(int priority, const std::filesystem::path& root);

// Test seam: called on the walking thread with each file just before its task
// is started (nullptr: none).
using LiveryTaskStartHook = void (*)(const std::filesystem::path& file);
void gf_setLiveryTaskStartHookForTest(LiveryTaskStartHook hook);

// Test seam: asked before each worker thread of a walk is started; false makes
// that start fail as a start the system refuses (nullptr: every start is made).
using LiveryThreadStartHook = bool (*)();
void gf_setLiveryThreadStartHookForTest(LiveryThreadStartHook hook);
