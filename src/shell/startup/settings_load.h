#pragma once
// The start-up's load of the settings: parameters.xml read into every setting
// (foundation/settings/parameters_load.h), the migration after an update, then
// the lateral range derived.

// gf_readParameters with the start-up lists, the settings migration, then the
// lateral range pair from LATERAL_RANGE.
void gf_loadParameters();
