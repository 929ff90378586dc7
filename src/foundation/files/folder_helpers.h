#pragma once
// Counting, listing and emptying folders. Recursive work never follows
// symbolic links to folders.

#include <filesystem>
#include <string>
#include <vector>

// True when the file does not exist or was removed; a file-system failure
// raises std::filesystem::filesystem_error.
bool gf_removeIfExists(const std::filesystem::path& path);
// The regular files directly in the folder; 0 when it does not exist.
int gf_countFiles(const std::filesystem::path& folder);
// The stems of the regular files directly in the folder named like an airport
// file: extension ".xml" in any case and a stem of exactly 4 characters. Sorted
// without regard to case, a stem present in two cases once (as a Windows folder
// lists them). A missing folder raises std::filesystem::filesystem_error.
std::vector<std::string> gf_listIcaoXmlFiles(const std::filesystem::path& folder);
// Removes the files and empty sub-folders directly in the folder (nothing when
// it is not a folder); an entry that is not removed is logged; any file-system
// error raises zvk::UserErrorException 5 and leaves the remaining entries.
void gf_removeFilesInFolder(const std::filesystem::path& folder);
// Empties g_archiveThirdpartyDir(): every non-folder entry of its tree, then
// its top-level entries; a sub-folder still holding folders, or any other
// file-system error, raises zvk::UserErrorException 6.
void gf_clearThirdpartyArchive();
