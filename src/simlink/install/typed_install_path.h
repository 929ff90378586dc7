#pragma once
// A packages folder typed by the user into the install-path box: checked,
// stored in the selected simulator's setting, and taken into use by a restart.

#include "foundation/settings/parameter.h"

#include <string_view>

// GUI thread, on Enter in the box (text: UTF-8). Empty text clears the setting;
// the packages folder or its "Community" sub-folder stores the packages folder
// and restarts the program; anything else is refused with a status.
void gf_newSimPath(StringParameter& setting, std::string_view text);

inline constexpr int g_newPathRestartDelaySeconds = 3;
