// The registration-code files that name installed liveries: the downloaded
// registration-code file (registrations per livery title, don't-use titles)
// and the user's offline files in input/my_regcodes, read against the index
// of scanned liveries. Each input is read as both.

#include "fuzz_target.h"

#include "liveries/index/livery_tables_fixture.h"

#include "foundation/program_paths.h"
#include "liveries/index/livery_index.h"
#include "liveries/regcodes/dont_use_title_reading.h"
#include "liveries/regcodes/offline_regcode_files.h"
#include "liveries/regcodes/regcode_report.h"
#include "liveries/regcodes/regcode_titles.h"
#include "liveries/scan/dont_use_titles.h"
#include "liveries/scan/livery_data.h"

namespace zfuzz {

namespace {

// The index of a few scanned liveries, once: the titles the files name.
void lf_buildIndex()
{
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    g_scannedLiveries = {
        {0, "AAL", "B738", false, "In-line 738", "N1AA", false},
        {0, "AAL", "B738", false, "File 738", "", false},
        {0, "BAW", "A320", false, "Offline A320", "G-EUUA", false},
        {0, "FDX", "B763", true, "FDX cargo 763", "", false},
    };
    gf_buildLiveryIndex();
}

}  // namespace

std::vector<Seed> seeds()
{
    return {
        {"file", livtest::regcodeFile({{"File 738", {"N1AA", "N2AA"}, ""},
                                       {"Offline A320", {"G-EUUA"}, "true"},
                                       {"Unknown title", {"N9ZZ"}, ""},
                                       {"Do not use this livery", {}, ""}})},
        {"offline", "Offline A320;G-EUUA\nFile 738;N1AA,N2AA;#\nFDX cargo 763;N1FE;x\nA long title to avoid\n"
                    "short\nIn-line 738;N1AA;#;more\n"},
        {"offline-bom", "\xEF\xBB\xBF" "File 738;N5AA\r\n"},
    };
}

std::vector<std::string> dictionary()
{
    return {"<AIG-regcodes>", "</AIG-regcodes>", "<livery ", "title=\"", "reg=\"", "special=\"true\"", "/>",
            "File 738", "Offline A320", ";", ",", ";#", "\r\n", "\xEF\xBB\xBF", "\xFF\xFE"};
}

void readInput(std::string_view input)
{
    lf_buildIndex();
    writeInput(g_regcodesTempFile(), input);
    writeInput(g_myRegcodesDir() / "mine.txt", input);
    g_regcodeTitles.clear();
    g_specialLiveryTitles.clear();
    g_offlineRegcodeReport.clear();
    g_dontUseTitles.clear();
    gf_readAigDontUseTitles();
    gf_readOfflineDontUseTitles();
    gf_readAigRegcodeTitles();
    gf_readOfflineRegcodeFiles();
}

}  // namespace zfuzz
