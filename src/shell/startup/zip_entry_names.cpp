/*
 * Cuts the folders off an entry name; the result views the caller's text.
 */
#include "shell/startup/zip_entry_names.h"

std::string_view gf_zipEntryFileName(std::string_view entryName)
{
    const std::size_t cut = entryName.find_last_of("/\\");
    return cut == std::string_view::npos ? entryName : entryName.substr(cut + 1);
}
