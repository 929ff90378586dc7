/*
 * Queries through the error_code overload, because a missing path can set ec too and must still
 * return normally.
 */
#include "shell/startup/file_status.h"

#include <system_error>

namespace fs = std::filesystem;

fs::file_status gf_statusOrRaise(const char* operation, const fs::path& path)
{
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec && status.type() != fs::file_type::not_found) {
        throw fs::filesystem_error(operation, path, ec);
    }
    return status;
}
