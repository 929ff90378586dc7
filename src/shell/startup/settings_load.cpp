/*
 * Runs the settings steps in a fixed order, since the migration judges the values the read has
 * just stored.
 */
#include "shell/startup/settings_load.h"

#include "foundation/settings/lateral_range.h"
#include "foundation/settings/parameters_load.h"
#include "foundation/settings/settings_catalogue.h"
#include "shell/startup/settings_migration.h"

void gf_loadParameters()
{
    gf_readParameters(gf_startupReadLists());
    gf_applyVersionUpdate();
    gf_setLateralRange(g_parLateralRange.value);
}
