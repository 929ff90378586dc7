// parameters.xml at start-up: the stored settings read, converted and clamped,
// missing keys appended, a damaged file kept aside, then the settings migration.

#include "fuzz_target.h"

#include "foundation/program_paths.h"
#include "foundation/settings/parameters_load.h"
#include "shell/startup/settings_load.h"
#include "support/fixture_texts.h"

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace zfuzz {

namespace {

// Every stored setting of the start-up load with its default, as a first run writes them.
std::string lf_defaultEntries()
{
    const ParameterReadLists lists = gf_startupReadLists();
    std::string entries;
    for (const CheckBoxParameter* p : lists.checkBoxes) {
        entries += ztest::parameterEntry(p->name, p->defaultValue ? "true" : "false");
    }
    for (const IntParameter* p : lists.ints) {
        entries += ztest::parameterEntry(p->name, std::to_string(p->defaultValue));
    }
    for (const IntBoxParameter* p : lists.intBoxes) {
        entries += ztest::parameterEntry(p->name, std::to_string(p->defaultValue));
    }
    for (const StringParameter* p : lists.texts) {
        entries += ztest::parameterEntry(p->name, p->defaultValue);
    }
    for (const TextBoxParameter* p : lists.textBoxes) {
        entries += ztest::parameterEntry(p->name, p->defaultValue);
    }
    return entries;
}

}  // namespace

std::vector<Seed> seeds()
{
    const std::string defaults = lf_defaultEntries();
    return {
        {"defaults", ztest::parametersXml(defaults)},
        {"stored", ztest::parametersXml(ztest::parameterEntry("PROGRAM_VERSION", "10.3.9") +
                                        ztest::parameterEntry("MAX_LIVE", "300") +
                                        ztest::parameterEntry("LATERAL_RANGE", "0x40") +
                                        ztest::parameterEntry("lfolder2", "/liveries") +
                                        ztest::parameterEntry("lfolder3", "") +
                                        ztest::parameterEntry("BLOCK_CALLSIGN", "KLM12 &amp; DLH4") +
                                        ztest::parameterEntry("UNKNOWN_KEY", "u"))},
        {"damaged", ztest::parametersXml(defaults).substr(0, defaults.size() / 2)},
        {"bom", "\xEF\xBB\xBF" + ztest::parametersXml(ztest::parameterEntry("MAX_LIVE", "12"))},
    };
}

std::vector<std::string> dictionary()
{
    std::vector<std::string> words = {"<parameters>", "<parameter name=\"", "value=\"", "lfolder", "&amp;", "\xEF\xBB\xBF"};
    const ParameterReadLists lists = gf_startupReadLists();
    for (const CheckBoxParameter* p : lists.checkBoxes) {
        words.push_back(p->name);
    }
    for (const IntBoxParameter* p : lists.intBoxes) {
        words.push_back(p->name);
    }
    for (const StringParameter* p : lists.texts) {
        words.push_back(p->name);
    }
    return withNumberEdges(std::move(words));
}

void readInput(std::string_view input)
{
    // A damaged file is moved aside beside it: each input starts in an empty settings folder.
    const fs::path file = g_parametersXmlPath();
    std::error_code ec;
    fs::remove_all(file.parent_path(), ec);
    fs::remove(g_rtLicenceFile(), ec);
    writeInput(file, input);
    try {
        gf_loadParameters();
    } catch (const std::runtime_error&) {
        // A file that cannot be written or read back is the program's reported error.
    }
}

}  // namespace zfuzz
