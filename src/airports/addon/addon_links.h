#pragma once
// Link files of add-on airports: <ICAO>.txt in the local airport folders,
// holding the download server's path of the airport's parking file, for the
// simulator maker's add-on airports and for the third party airports the data
// base lists. Runs in the add-on airport scan's worker tasks.

#include "airports/addon/publisher_search.h"

#include <atomic>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

// Held while an airport's publisher is found and its link written, and while a
// generated airport file is written (two packages may hold one airport). Taken
// before g_scanLogMutex, never after it.
extern std::mutex g_publisherMutex;
// A link or generated file was written by the current scan.
extern std::atomic<bool> g_addonAirportsFound;

// Finds the airport's publisher (into publisher) and writes its link file when
// the server keeps its file: "simaddon" airports of the data base's simaddon
// list, third party airports of the selected simulator's publisher list
// (archivedCount then holds the number of stands of the server's file, else
// 0). True when a link was written. Under g_publisherMutex.
bool gf_linkAddonAirport(std::string_view icao, const std::filesystem::path& bglPath, PublisherInfo& publisher,
                         int& archivedCount);

// "archive/simaddon/<ICAO>.xml" when the data base lists the airport, else the
// scan-log line "<ICAO> does not exist as simaddon" and nothing.
std::optional<std::string> gf_simaddonServerPath(std::string_view icao);
// "archive/thirdparty/<publisher, blanks as %20>/<ICAO>.xml" for the first
// entry of the publisher's list (selected simulator) that begins with the
// code; archivedCount := the number after its first 4 characters (0, with a
// warning, when there is none). Else the scan-log line "thirdparty <publisher>
// <ICAO> does not exist" and nothing. A publisher name that cannot stand as
// one folder of a server path gets no link (scan-log line).
std::optional<std::string> gf_thirdpartyServerPath(std::string_view publisher, std::string_view icao,
                                                   int& archivedCount);
