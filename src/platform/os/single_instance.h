#pragma once
// The single-instance guard: an exclusive lock on a per-user lock file in the
// runtime folder, held for the life of the process.

#include <string_view>

namespace os {

// True when this process now holds the guard of that name; false when another
// process (or an earlier call of this one) holds it. The guard is never released.
bool acquireSingleInstance(std::string_view name);

}  // namespace os
