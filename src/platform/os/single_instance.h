#pragma once
// The single-instance guard: an exclusive lock on a per-user lock file in the
// runtime folder, held for the life of the process.

#include <filesystem>
#include <string>
#include <string_view>

namespace os {

enum class InstanceGuard {
    acquired,       // this process now holds the guard
    heldElsewhere,  // another process (or an earlier call of this one) holds it
    unusable,       // the lock file cannot be opened or locked
};

struct InstanceGuardResult {
    InstanceGuard state = InstanceGuard::unusable;
    std::filesystem::path lockFile;
    std::string reason;  // the system's text when unusable
};

// Takes the guard of that name. It is never released. There is no other
// folder to fall back on: two instances must always find the same lock file.
InstanceGuardResult acquireSingleInstance(std::string_view name);

}  // namespace os
