// input/fixes.xml: the type, PVT and GOV fixes, checked against a data base.

#include "fuzz_target.h"

#include "data_files.h"
#include "demo_data.h"
#include "liveries/aircraft_dbase.h"
#include "liveries/dbase_fixture.h"
#include "liveries/type_fixes.h"

#include <stdexcept>

namespace zfuzz {

std::vector<Seed> seeds()
{
    // The fixture corrects B38M twice, to different types, and has a PVT fix without its "wrong"
    // attribute.
    return {
        {"demo", datagen::gf_fixesXml(demoData())},
        {"fixture", "<fixes>\n<fix wrong=\"B38M\" correct=\"B738\"/><fix wrong=\"B38M\" correct=\"A320\"/>"
                    "<fix wrong=\"X\" correct=\"ZZZZ\"/></fixes>\n"
                    "<PVT_fixes><fix wrong=\"PRV\"/><fix wrong=\"DLH\"/><fix/></PVT_fixes>\n"
                    "<GOV_fixes><fix wrong=\"GOV\"/><fix wrong=\"KLM\"/></GOV_fixes>\n"},
    };
}

std::vector<std::string> dictionary()
{
    return {"<fixes>", "<fix wrong=\"", "correct=\"", "<PVT_fixes>", "<GOV_fixes>", "B738", "KLM", "PVT"};
}

void readInput(std::string_view input)
{
    // The data base is written and read on the first input only; later inputs have their fixes
    // checked against the same tables. It stands outside the try block below, so a failure here is
    // not taken for a bad fixes file.
    static const bool dbaseRead = [] {
        writeInput(g_dbaseTempFile(), dbtest::DbaseText().text());
        gf_readDbaseFile(g_dbaseTempFile());
        return true;
    }();
    (void)dbaseRead;
    writeInput(g_fixesFile(), input);
    // Cleared before the read, so that fixes left by the previous input, even one whose read
    // threw, do not mix with this one's.
    gf_clearFixes();
    try {
        (void)gf_readFixes();
    } catch (const std::runtime_error&) {
        // User error 3: the file cannot be loaded.
    }
}

}  // namespace zfuzz
