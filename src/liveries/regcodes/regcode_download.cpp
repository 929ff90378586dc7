/*
 * Ties the temporary file to one reader call: read runs only after a successful update, and the
 * file is removed once it returns.
 */
#include "liveries/regcodes/regcode_download.h"

#include "foundation/files/folder_helpers.h"
#include "foundation/log.h"
#include "foundation/program_paths.h"
#include "liveries/data_downloads.h"

void gf_readDownloadedRegcodeFile(void (*read)())
{
    if (!gf_updateAigRegcodes(g_regcodesTempFile())) {
        gf_logWarning("reading AIG-regcodes failed?");
        return;
    }
    read();
    gf_removeIfExists(g_regcodesTempFile());
}
