#pragma once
// The end of an add-on airport scan: generated files of third party airports
// that suit off-line learning are copied into the off-line learning folder
// (TBLO, or TBLO2024 for MSFS 2024, in the working folder), and the user is
// asked to send that folder in.

#include <atomic>
#include <cstdint>
#include <filesystem>

// Files copied by the last scan; the window shows them with the folder's name.
extern std::atomic<std::int32_t> g_tbloCopyCount;

// Empties the selected simulator's folder (the other simulator's is left as it
// is) and copies into it each generated third party file that the server's
// stock file and the file's maker information allow; a copied file whose
// airport also has a link file is removed from the third party folder. A
// generated KMCI of TropicalSim is removed. Raises
// std::filesystem::filesystem_error when a folder or file cannot be handled.
void gf_copyForOfflineLearning();
