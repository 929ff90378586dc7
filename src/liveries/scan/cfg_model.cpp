/*
 * Finds the aircraft type for a whole aircraft.cfg and puts it through one common check.
 * gf_modelOfCfg takes the first icao_type_designator that yields a value and otherwise turns to
 * gf_modelFromBaseContainer, while gf_ivaoModelFromPath looks at the path alone. A code found by
 * any of these routes ends in lf_checkedModel, which returns it, its fix, or an empty string after
 * a report.
 */
#include "liveries/scan/cfg_model.h"

#include "foundation/text/regex_matcher.h"
#include "liveries/aircraft_dbase.h"
#include "liveries/scan/cfg_line_rules.h"
#include "liveries/scan/scan_reports.h"
#include "liveries/type_fixes.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace {

constexpr std::size_t lf_modelChars = 4;
constexpr std::string_view lf_noIvaoModel = "  ";

// Known, or replaced by its fix (reported), or reported as invalid (empty).
std::string lf_checkedModel(const std::string& code, const std::filesystem::path& file)
{
    if (g_knownTypes.contains(code)) {
        return code;
    }
    // The replacement is returned without being looked up in g_knownTypes again, so an entry in
    // g_typeFixes has to name a usable type itself.
    if (const auto fix = g_typeFixes.find(code); fix != g_typeFixes.end()) {
        gf_reportFix(fmt::format("Fix: {} found in {} changed into {}", code, file.string(), fix->second));
        return fix->second;
    }
    gf_reportInvalidModel(code, file);
    return {};
}

// The package paths of IVAO models; a path may use either separator.
const std::array<RegexMatcher, 2>& lf_ivaoPathMatchers()
{
    // Compiled on the first call only; initialising a local static is thread-safe, and if it
    // throws, the next call tries again.
    static const std::array<RegexMatcher, 2> matchers = [] {
        const auto make = [](const char* expression) {
            auto matcher = RegexMatcher::compile(expression, true);
            if (!matcher) {
                throw std::logic_error(std::string("invalid built-in expression ") + expression);
            }
            return std::move(*matcher);
        };
        return std::array<RegexMatcher, 2>{
            make(R"(.+[\\/]IVAO_MTL[\\/]SimObjects[\\/]Airplanes[\\/]IVAO_(\w+)[\\/]aircraft.cfg$)"),
            make(R"(.+[\\/]ivao_x-csl[\\/]SimObjects[\\/]Airplanes[\\/]IVAO_(\w+)[\\/]aircraft.cfg$)")};
    }();
    return matchers;
}

// The first non-empty value that parse gives of the lines starting with the
// key's initial (no other line can be the key's).
std::string lf_firstValue(const std::vector<std::string_view>& lines, char initial,
                          std::string (*parse)(std::string_view))
{
    // A line whose value comes out empty does not stop the search: icao_type_designator = ""
    // followed by icao_type_designator = a20n gives A20N. An exception from parse, such as the one
    // for a too short base_container, passes through to the caller.
    for (const std::string_view line : lines) {
        if (gf_keyInitial(line) == initial) {
            std::string value = parse(line);
            if (!value.empty()) {
                return value;
            }
        }
    }
    return {};
}

}  // namespace

std::string gf_modelOfCfg(const std::filesystem::path& file, const std::vector<std::string_view>& lines)
{
    const std::string code = lf_firstValue(lines, 'i', gf_parseTypeDesignator);
    // A designator that is present but refused does not lead to the base container; only a missing
    // one does.
    return code.empty() ? gf_modelFromBaseContainer(file, lines) : lf_checkedModel(code, file);
}

std::string gf_modelFromBaseContainer(const std::filesystem::path& file, const std::vector<std::string_view>& lines)
{
    const std::string type = lf_firstValue(lines, 'b', gf_stockTypeOfBaseContainer);
    if (!type.empty()) {
        return lf_checkedModel(type, file);
    }
    const std::string text = file.string();
    // Paths with either of these names go without the report but still get the empty model.
    if (text.find("pmdg-aircraft-7") == std::string::npos && text.find("fnx-aircraft-3") == std::string::npos) {
        gf_reportInvalidCfg("Line icao_type_designator= is missing in [General] section of " + text);
    }
    return {};
}

std::string gf_ivaoModelFromPath(const std::filesystem::path& file)
{
    const std::string text = file.string();
    std::vector<RegexMatcher::Group> groups;
    for (const RegexMatcher& matcher : lf_ivaoPathMatchers()) {
        if (matcher.matchesWhole(text, groups) && groups[0].matched()) {
            // \w also matches the underscore, so a folder IVAO_B738_XYZ captures B738_XYZ, which
            // is cut to B738. Unlike the codes from the file's lines, this one is not turned to
            // upper case before the check.
            const std::string code =
                text.substr(groups[0].begin, std::min(groups[0].end - groups[0].begin, lf_modelChars));
            return lf_checkedModel(code, file);
        }
    }
    gf_reportInvalidModel(lf_noIvaoModel, file);
    return {};
}
