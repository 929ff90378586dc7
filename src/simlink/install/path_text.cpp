/*
 * Converts between UTF-8 text and paths through char8_t strings, and turns a failed existence
 * query into an exception carrying the path, so callers can tell failure from absence.
 */
#include "simlink/install/path_text.h"

#include <system_error>

std::filesystem::path gf_pathFromUtf8(std::string_view text)
{
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string gf_utf8FromPath(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

bool gf_pathExists(const std::filesystem::path& path)
{
    std::error_code ec;
    const bool exists = std::filesystem::exists(path, ec);
    if (ec) {
        throw std::filesystem::filesystem_error("exists", path, ec);
    }
    return exists;
}
