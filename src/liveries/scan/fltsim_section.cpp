/*
 * Turns the lines of one [fltsim.N] section into liveries, one for each distinct airline code that
 * gf_makeLivery accepts. gf_procesFltSimSection feeds the lines to lf_readLine, which fills the
 * title, airline, parking types and registration of the FltsimSection and can drop the whole
 * section. Only after the last line is a missing airline defaulted and are the required fields
 * checked, because the keys may come in any order. The liveries gather in one list for the section
 * and reach the file's list at the end, with a claim on their title.
 */
#include "liveries/scan/fltsim_section.h"

#include "foundation/log.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/text/text_helpers.h"
#include "liveries/aircraft_dbase.h"
#include "liveries/aircraft_types.h"
#include "liveries/scan/cfg_line_rules.h"
#include "liveries/scan/dont_use_titles.h"
#include "liveries/scan/registration_rules.h"
#include "liveries/scan/scan_reports.h"
#include "liveries/type_fixes.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

namespace {

constexpr std::size_t lf_airlineChars = 3;

// The section was refused with a report line, or silently; it makes no livery.
enum class LineStep { next, dropped };

bool lf_skippedTitle(const std::string& title, bool suppressStub)
{
    // Letter case counts here; the first two names match anywhere in the title, while -STUB has to
    // end it.
    return title.find("FenixA320") != std::string::npos || title.find("PMDG 737") != std::string::npos ||
           (suppressStub && title.ends_with("-STUB"));
}

void lf_reportSection(const FltsimSection& s, std::string_view what)
{
    gf_reportIncompleteSection(fmt::format("{} {} {}", s.folder, s.header(), what));
}

// The four keys in their order; the first that takes the line ends its work.
// A key's parser can only take a line that starts with the key's initial, so
// the others are not tried.
LineStep lf_readLine(FltsimSection& s, std::string_view line, bool suppressStub)
{
    const char initial = gf_keyInitial(line);
    // The repeated-key words matter once one of their keys is read.
    const unsigned words =
        s.airline.empty() && s.parkingTypes.empty() && s.atcId.empty() ? 0 : gf_repeatedKeyWords(line);
    std::string_view value;
    if (s.title.empty()) {
        if (initial == 't' && gf_parseTitle(line, value)) {
            // A malformed title such as title = "" is accepted by the parser but leaves value
            // empty, so s.title stays empty and a later title line can still fill it.
            s.title = gf_trimView(value);
            return lf_skippedTitle(s.title, suppressStub) ? LineStep::dropped : LineStep::next;
        }
    } else if (initial == 't' && gf_parseTitle(line, value)) {
        lf_reportSection(s, "has more than one title key");
        return LineStep::dropped;
    }
    if (s.airline.empty()) {
        if (initial == 'i' && gf_parseIcaoAirline(line, s.airline)) {
            gf_trimCommaList(s.airline);
            // The whole list is compared, so BOE alone becomes ZZZ, whereas BOE next to another
            // code is left as it is.
            if (gf_isHouseColourCode(s.airline)) {
                s.airline = "ZZZ";
            }
            return LineStep::next;
        }
    } else if ((words & g_icaoAirlineWord) != 0) {
        // The word test looks anywhere in the line, so even a commented-out second key drops the
        // section.
        lf_reportSection(s, "has more than one icao_airline key");
        return LineStep::dropped;
    }
    if (s.parkingTypes.empty()) {
        if (initial == 'a' && gf_parseParkingTypes(line, value)) {
            std::string types(value);
            gf_trimCommaList(types);
            // gf_makeLivery searches this text for CARGO and GATE in upper case.
            s.parkingTypes = gf_asciiUpper(types);
            return LineStep::next;
        }
    } else if ((words & g_parkingTypesWord) != 0) {
        lf_reportSection(s, "has more than one atc_parking_types key");
        return LineStep::dropped;
    }
    if (s.atcId.empty()) {
        if (initial == 'a' && gf_parseAtcId(line, value)) {
            // The title is passed as read so far, so it is empty when atc_id stands above the
            // title line. If the result is empty, a later atc_id line is tried.
            s.atcId = gf_generalRegistration(value, s.title);
        }
    } else if ((words & g_atcIdWord) != 0) {
        gf_reportIncompleteSection(fmt::format("{}, {}, has more than one atc_id key", s.folder, s.header()));
        return LineStep::dropped;
    }
    return LineStep::next;
}

bool lf_isPrivateCategory(const std::string& model)
{
    const AircraftCategory category = gf_typeCategory(model);
    return category != g_categoryBuzjet && category != g_categoryLarge && category != g_categoryHeavy;
}

}  // namespace

void gf_procesFltSimSection(int priority, const SectionLines& lines, const std::string& model,
                            const std::filesystem::path& file, std::string_view folder, FileLiveries& out)
{
    std::list<LiveryData> result;
    FltsimSection s{priority, file, folder, model, lines, result, {}, {}, {}, {}};
    const bool suppressStub = g_parSuppressStub.value;
    for (const std::string_view line : lines) {
        if (lf_readLine(s, line, suppressStub) == LineStep::dropped) {
            return;
        }
    }
    // Light, high-performance and rotorcraft models without an airline fly privately.
    if (s.airline.empty() && lf_isPrivateCategory(model)) {
        s.airline = "PVT";
    }
    if (s.title.empty()) {
        lf_reportSection(s, "misses title");
        return;
    }
    // Dropped without a report line, unlike the missing title above and the missing airline below.
    if (g_dontUseTitles.contains(s.title)) {
        return;
    }
    if (s.airline.empty()) {
        lf_reportSection(s, "empty icao_airline=");
        return;
    }
    // codes holds views into s.airline, which must stay unchanged until the loop has ended.
    // Sorting brings duplicates together for std::unique: BBB,AAA,BBB makes one livery for AAA and
    // one for BBB.
    std::vector<std::string_view> codes = gf_splitCommaViews(s.airline);
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    for (const std::string_view code : codes) {
        gf_makeLivery(s, std::string(code));
    }
    // A taken title costs each of the section's liveries one line.
    gf_addSectionLiveries(out, std::move(result), "{} {} title \"{}\" already exists", s.folder, s.header(),
                          std::move(s.title));
}

void gf_makeLivery(FltsimSection& s, std::string code)
{
    if (g_pvtFixes.contains(code) || g_govFixes.contains(code)) {
        gf_reportFix(fmt::format("Fix: {} found in {} changed into {}", code, s.file.string(), "PVT"));
        code = "PVT";
    }
    // ABCX and ABCC both become ABC, while ABCD is kept and looked up with all four characters.
    // The fix sets above are searched before this cut, with the code as the section gives it.
    if (code.size() == lf_airlineChars + 1 && (code.back() == 'X' || code.back() == 'C')) {
        code.resize(lf_airlineChars);
    }
    // An unknown code costs only its own livery; the section's other codes are still made.
    if (!gf_isKnownAirline(code)) {
        gf_reportInvalidAirline(code, s.file, s.header());
        return;
    }
    if (code == "ZZZ") {
        // The codes arrive sorted, so those ahead of ZZZ have already been given the registration
        // and keep it.
        s.atcId.clear();  // also for the codes after it in this section
    }
    // A section is a freighter only when CARGO appears without GATE: RAMP,CARGO gives true,
    // GATE,CARGO gives false.
    const bool cargo =
        s.parkingTypes.find("CARGO") != std::string::npos && s.parkingTypes.find("GATE") == std::string::npos;
    s.result.emplace_back(s.priority, std::move(code), s.model, cargo, s.title, s.atcId, false);
}
