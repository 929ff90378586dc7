#pragma once
// The start-up load of parameters.xml: five read lists, read in list order
// (also the order of the entries in a new file). The start-up's whole load,
// with the migration after an update, is shell/startup/settings_load.h.

#include "foundation/settings/parameter.h"

#include <vector>

struct ParameterReadLists {
    std::vector<CheckBoxParameter*> checkBoxes;
    std::vector<IntParameter*> ints;
    std::vector<IntBoxParameter*> intBoxes;
    std::vector<StringParameter*> texts;  // the lfolder keys among them are never appended
    std::vector<TextBoxParameter*> textBoxes;
};

// The lists of the start-up load: every stored setting but parking_percentage,
// MAX_FIT_FL, ALL_INSTALL_PATH and CALLSIGN_2_OBJECTID.
ParameterReadLists gf_startupReadLists();

// Reads parameters.xml into the lists' settings (a new file with the defaults
// when there is none), appends missing keys, removes empty lfolder keys, saves
// the file, then shows the values in the window, outside the file lock.
void gf_readParameters(const ParameterReadLists& lists);
