#pragma once
// Paths given as UTF-8 text (settings, typed text, UserCfg.opt) and paths shown
// as text. The conversion is explicitly UTF-8 on every platform, never the
// system's narrow code page, so non-ASCII folder names survive.

#include <filesystem>
#include <string>
#include <string_view>

std::filesystem::path gf_pathFromUtf8(std::string_view text);
std::string gf_utf8FromPath(const std::filesystem::path& path);

// Whether the path exists; a failing status query (not a missing file) raises
// std::filesystem::filesystem_error with the text "exists" and the path.
bool gf_pathExists(const std::filesystem::path& path);
