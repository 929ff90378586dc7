#pragma once
// Names of entries in the downloaded archives. Archives made on Windows may
// separate folders with "\" instead of "/", so both count.

#include <string_view>

// The entry's file name without its folders: the text after the last "/" or
// "\" (empty for a folder entry ending in either).
std::string_view gf_zipEntryFileName(std::string_view entryName);
