#pragma once
// A simulator packages folder typed into the ALL_INSTALL_PATH box: checked,
// stored in the selected simulator's install-path setting, and taken into use
// by a restart. GUI thread.

#include "foundation/parameter.h"

#include <string_view>

// The packages folder (the one holding "Community") or its "Community" folder
// itself is stored in the setting as a packages folder and the program
// restarts; an empty text empties the setting; anything else is refused with a
// status and changes nothing.
void gf_newSimPath(StringParameter& setting, std::string_view text);
