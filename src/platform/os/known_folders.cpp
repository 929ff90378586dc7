/*
 * Works out per-user folders from the environment on each call and caches nothing. knownFolderPath
 * chooses a variable and a fallback below the home folder; the home folder is looked up only when
 * that variable is unset or not absolute.
 */
#include "platform/os/known_folders.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace os {

namespace {
std::filesystem::path homeFolder()
{
    // An empty HOME counts as unset, and the password database is asked instead.
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return home;
    }
    if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) {
        return pw->pw_dir;
    }
    return {};
}

std::filesystem::path fromVariableOrHome(const char* variable, const std::filesystem::path& underHome)
{
    // XDG says a relative value is to be ignored.
    if (const char* value = std::getenv(variable); value != nullptr && *value == '/') {
        return value;
    }
    const auto home = homeFolder();
    // Joining onto an empty home would give a relative path such as ".config", which depends on
    // the working directory.
    if (home.empty()) {
        return {};
    }
    return home / underHome;
}
}  // namespace

std::filesystem::path knownFolderPath(KnownFolder folder)
{
    switch (folder) {
    case KnownFolder::roamingAppData: return fromVariableOrHome("XDG_CONFIG_HOME", ".config");
    case KnownFolder::localAppData: return fromVariableOrHome("XDG_DATA_HOME", std::filesystem::path(".local") / "share");
    }
    return {};
}

std::filesystem::path runtimeFolderPath()
{
    if (const char* value = std::getenv("XDG_RUNTIME_DIR"); value != nullptr && *value == '/') {
        return value;
    }
    // With the error_code overload a bad temporary folder does not throw; /tmp replaces it.
    std::error_code ec;
    auto tmp = std::filesystem::temp_directory_path(ec);
    return ec ? std::filesystem::path("/tmp") : tmp;
}

}  // namespace os
