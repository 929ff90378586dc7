#pragma once
// The local folders of airport parking files for the selected simulator
// (MSFS_2020 on: the 2020 folders, off: the 2024 ones) and the names of an
// airport's files in them. Any thread.

#include <filesystem>
#include <string_view>

// "{ICAO}.xml" and "{ICAO}.txt", file names to join to a folder; empty for a
// code that is no safe file name (see safe_path_names.h).
std::filesystem::path gf_apfFileName(std::string_view icao);
std::filesystem::path gf_linkFileName(std::string_view icao);

// airports/my_thirdparty[2024]: link files and generated files of third-party airports.
std::filesystem::path gf_thirdpartyFolder();
// airports/my_simaddon[2024]: the same for the simulator maker's add-on airports.
std::filesystem::path gf_simaddonFolder();
// airports/learned[2024]: the learned files, under stock, simaddon and thirdparty/<publisher>.
std::filesystem::path gf_learnedFolder();
// TBLO[2024] in the working folder: airport files waiting for off-line learning.
std::filesystem::path gf_tbloFolder();
