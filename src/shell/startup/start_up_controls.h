#pragma once
// The control states the start-up sets once the settings are loaded: the
// controls become usable in two groups, the first before the data base is read,
// the second once the install path is known.

// The first group, and the saved time shift put into force (silently).
void gf_enableControlsAtStart();
// The second group; MAX_FIT_FL takes MAX_FIT x 0.5 + 0.5 (not saved).
void gf_setControlsAfterInstallPath();
