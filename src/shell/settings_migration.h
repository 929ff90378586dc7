#pragma once
// Bringing the settings and files of an older release up to date.

// Called by the start-up load right after every setting was read and before the
// lateral range is derived. It sees an empty PROGRAM_VERSION on a first run.
// For now it does nothing: the migration is still to be written here.
void gf_applyVersionUpdate();
