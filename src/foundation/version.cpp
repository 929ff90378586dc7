#include "foundation/version.h"

#include <fmt/format.h>

std::string Version::toString() const
{
    return fmt::format("{}.{}.{}", major, minor, patch);
}
