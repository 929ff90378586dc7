#pragma once
// The add-on airport links for MSFS 2024: one text file per link in
// airports/my_simaddon2024, refreshed from the download server's archive when
// the server has a newer set or the folder is missing.

#include <filesystem>
#include <optional>
#include <string_view>

// Whether airports/my_simaddon2024 does not exist.
bool gf_mySimAddonMissing();

// Fetches mysimaddon24/version.json; when it is newer than
// MYSIMADDON24_VERSION, or the folder is missing, downloads
// mysimaddon24/my_simaddon2024.zip, reads every link out of it and only then
// replaces the folder's files with them and stores the new version. True when
// a new set was installed. A version file, archive or link that cannot be had
// leaves the folder and the version as they were (logged). Raises
// std::filesystem::filesystem_error when the folder cannot be prepared or the
// archive removed, and user error 5 when the folder cannot be emptied.
bool gf_updateMySimAddon();

// The file a link entry is written to inside the folder: the entry's file name
// without folders and without its last extension, plus ".txt". Nothing for a
// folder entry or a name that leaves no file name ("", ".", "..").
std::optional<std::filesystem::path> gf_mySimAddonLinkFile(std::string_view entryName);
