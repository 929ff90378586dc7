#pragma once
// The user's known folders. Roaming application data is $XDG_CONFIG_HOME or
// ~/.config; local application data is $XDG_DATA_HOME or ~/.local/share.

#include <filesystem>

namespace os {

enum class KnownFolder { roamingAppData, localAppData };

// The folder's current location, asked anew at every call; empty when unknown.
std::filesystem::path knownFolderPath(KnownFolder folder);

// The user's runtime folder ($XDG_RUNTIME_DIR, else the temporary folder).
std::filesystem::path runtimeFolderPath();

}  // namespace os
