#include "shell/settings_migration.h"

void gf_applyVersionUpdate()
{
    // Waiting for the migration: compare PROGRAM_VERSION with the program's
    // version, remove obsolete keys, record the new version.
}
