/*
 * Reduces an atc_id value to one registration or to an empty text. Both rules split the value at
 * commas, test the codes from left to right and stop at the first bad one, so a value causes at
 * most one log line. Only a list that passes whole reaches the final count, where a single code is
 * returned.
 */
#include "liveries/scan/registration_rules.h"

#include "foundation/log.h"
#include "foundation/text/text_helpers.h"

#include <fmt/format.h>

#include <vector>

namespace {

void lf_logWildCard(std::string_view title, std::string_view code)
{
    gf_logWarning(fmt::format("{} {} wild cards no longer supported, atc_id skipped ", title, code));
}

// Returns a string of its own, since the codes are only views. "D-AIAB" is kept, while "D-AIAB,
// D-AIAC" gives an empty text.
std::string lf_singleCode(const std::vector<std::string_view>& codes)
{
    return codes.size() == 1 ? std::string(codes.front()) : std::string();
}

}  // namespace

std::string gf_generalRegistration(std::string_view value, std::string_view title)
{
    // Without a ";" find gives npos and substr keeps the whole value. With "D-AIAB ; D-AIAC" only
    // "D-AIAB" is left to split, so it counts as a single code.
    const std::vector<std::string_view> codes = gf_splitCommaViews(value.substr(0, value.find(';')));
    if (codes.empty()) {
        gf_logLine(fmt::format("invalid atc_id={} ==> in: {}", value, title));
        return {};
    }
    // Codes are trimmed by the split, so none can be a lone blank.
    for (const std::string_view code : codes) {
        if (code.empty()) {
            gf_logLine(fmt::format("empty regcode in {} {}", title, value));
            return {};
        }
        // size() counts chars, not letters: 12 pass and 13 fail, and a letter stored in several
        // chars uses up the limit faster. This test precedes the wild card test, so an overlong
        // code with a "*" is logged as too long.
        if (code.size() > g_maxRegistrationChars) {
            gf_logLine(
                fmt::format("regcode: {}, has more than 12 chars or contains UTF16 chars in \"{}\"?", code, title));
            return {};
        }
        if (code.find('*') != std::string_view::npos) {
            lf_logWildCard(title, code);
            return {};
        }
    }
    return lf_singleCode(codes);
}

std::string gf_ivaoRegistration(std::string_view value, std::string_view title)
{
    // An empty list needs no test of its own: the loop is skipped and lf_singleCode returns an
    // empty text, without a log line.
    const std::vector<std::string_view> codes = gf_splitCommaViews(value);
    for (const std::string_view code : codes) {
        if (code.empty()) {
            gf_logLine(fmt::format(" empty regcode in: {}", value));
            return {};
        }
        if (code.size() > g_maxRegistrationChars) {
            gf_logLine(fmt::format("regcode: {}, has more than 12 chars in title: {}", code, title));
            return {};
        }
        if (code.find('*') != std::string_view::npos) {
            lf_logWildCard(title, code);
            return {};
        }
        // Ends the whole value silently, so codes after it are not tested or logged; a bad code
        // before it has already returned with its log line.
        if (code == "G-BAFM") {
            return {};
        }
    }
    return lf_singleCode(codes);
}
