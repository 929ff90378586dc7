#pragma once
// File-system tests whose failures name the operation that failed.

#include <filesystem>

// The status of path. A failure other than "not found" raises
// std::filesystem::filesystem_error with `operation` ("exists", "status", ...)
// and the path.
std::filesystem::file_status gf_statusOrRaise(const char* operation, const std::filesystem::path& path);
