// output/LiveriesScanned.xml, read back at a start without a livery scan; what
// reads is written again and must read back the same.

#include "fuzz_target.h"

#include "demo_data.h"
#include "data_files.h"

#include "foundation/exceptions.h"
#include "foundation/program_paths.h"
#include "liveries/scan/liveries_file.h"
#include "liveries/scan/livery_data.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <list>
#include <sstream>

namespace zfuzz {

namespace {

bool lf_same(const std::list<LiveryData>& a, const std::list<LiveryData>& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
        if (i->airline != j->airline || i->type != j->type || i->cargo != j->cargo || i->title != j->title ||
            i->atcId != j->atcId || i->priority != j->priority) {
            return false;
        }
    }
    return true;
}

std::string lf_fileText()
{
    std::ifstream in(g_liveriesScannedFile(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::vector<Seed> seeds()
{
    std::vector<Seed> out;
    out.push_back({"demo", datagen::gf_liveriesScannedXml(demoData())});
    // What the program writes, escapes included, as the file's tests have it.
    g_scannedLiveries = {
        {1, "DLH", "A320", false, "DLH A320 Test", "D-AIPA", false},
        {3, "FDX", "B763", true, "FDX \"cargo\" & <more", "", false},
    };
    gf_writeLiveriesXml();
    out.push_back({"written", lf_fileText()});
    g_scannedLiveries.clear();
    return out;
}

std::vector<std::string> dictionary()
{
    return {"<liveries>", "</liveries>", "<liv ", "airl=\"", "type=\"", "cargo=\"true\"", "title=\"", "atcid=\"",
            "<meta>", "<info name=\"", "author", "version", "date", "&amp;", "&#10;", "&#9;", "/>"};
}

void readInput(std::string_view input)
{
    writeInput(g_liveriesScannedFile(), input);
    // The start-up reports these user errors to the user and stops.
    try {
        gf_readLiveriesXml();
    } catch (const zvk::UserErrorException&) {
        return;
    }
    const std::list<LiveryData> read = g_scannedLiveries;
    gf_writeLiveriesXml();
    try {
        gf_readLiveriesXml();
    } catch (const zvk::UserErrorException& e) {
        std::fprintf(stderr, "the written file does not read back: %s\n", e.what());
        std::abort();
    }
    if (!lf_same(read, g_scannedLiveries)) {
        std::fprintf(stderr, "the written file reads back other liveries:\n%s\n", lf_fileText().c_str());
        std::abort();
    }
    g_scannedLiveries.clear();
}

}  // namespace zfuzz
