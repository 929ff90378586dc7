#include "liveries/scan/cfg_line_rules.h"

#include "foundation/text/text_helpers.h"
#include "liveries/stock_aircraft_types.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

constexpr std::size_t lf_minAtcIdChars = 5;
constexpr std::size_t lf_typeDesignatorChars = 4;
constexpr std::size_t lf_containerPrefixChars = 3;  // "..\"
constexpr std::string_view lf_headerStart = "[fltsim.";

// \s of the "C" locale: blank, and tab to carriage return.
bool lf_isBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

char lf_lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::size_t lf_skipBlanks(std::string_view text, std::size_t at)
{
    while (at < text.size() && lf_isBlank(text[at])) {
        ++at;
    }
    return at;
}

// Whether text at position at starts with word (given in lower case), letter case ignored.
bool lf_startsIcase(std::string_view text, std::size_t at, std::string_view word)
{
    if (text.size() - at < word.size()) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (lf_lower(text[at + i]) != word[i]) {
            return false;
        }
    }
    return true;
}

// The text between the first two double quotes, or the whole value without
// any; false when the value is malformed (unclosed, or nothing between).
bool lf_wellQuoted(std::string_view value, std::string_view& out)
{
    const std::size_t open = value.find('"');
    if (open == std::string_view::npos) {
        out = value;
        return true;
    }
    const std::size_t close = value.find('"', open + 1);
    if (close == std::string_view::npos || close == open + 1) {
        return false;
    }
    out = value.substr(open + 1, close - open - 1);
    return true;
}

// gf_unquote: a malformed value gives "".
std::string_view lf_unquoted(std::string_view value)
{
    if (value.empty()) {
        return value;  // not the key's line: most lines tried
    }
    std::string_view out;
    return lf_wellQuoted(value, out) ? out : std::string_view{};
}

}  // namespace

std::string_view gf_regexValue(std::string_view line, std::string_view key)
{
    std::size_t at = lf_skipBlanks(line, 0);
    if (!lf_startsIcase(line, at, key)) {
        return {};
    }
    at = lf_skipBlanks(line, at + key.size());
    if (at >= line.size() || line[at] != '=') {
        return {};
    }
    const std::size_t first = lf_skipBlanks(line, at + 1);
    // The last non-blank character ends the value; "." stops at CR and LF, so
    // a line break inside it means no match.
    std::size_t end = line.size();
    while (end > first && lf_isBlank(line[end - 1])) {
        --end;
    }
    const std::string_view value = line.substr(first, end - first);
    for (const char c : value) {
        if (c == '\r' || c == '\n') {
            return {};
        }
    }
    return value;
}

bool gf_parseTitle(std::string_view line, std::string_view& title)
{
    const std::string_view value = gf_regexValue(line, "title");
    if (value.empty()) {
        return false;
    }
    std::string_view text;
    if (lf_wellQuoted(value, text)) {
        title = text;
    }
    return true;
}

bool gf_parseTexture(std::string_view line, std::string_view& texture)
{
    std::string_view text;
    const std::string_view value = gf_regexValue(line, "texture");
    if (value.empty() || !lf_wellQuoted(value, text)) {
        return false;
    }
    texture = text;
    return true;
}

bool gf_parseAtcId(std::string_view line, std::string_view& atcId)
{
    const std::string_view text = lf_unquoted(gf_regexValue(line, "atc_id"));
    if (text.size() < lf_minAtcIdChars) {
        return false;
    }
    atcId = text;
    return true;
}

bool gf_parseIcaoAirline(std::string_view line, std::string& airline)
{
    const std::string_view value = gf_regexValue(line, "icao_airline");
    if (value.empty()) {
        return false;
    }
    const std::string_view text = lf_unquoted(value);
    if (text.empty() || text == "ZZZZecorder") {
        airline = "ZZZ";
    } else {
        airline = gf_asciiUpper(text);
    }
    return true;
}

bool gf_parseParkingTypes(std::string_view line, std::string_view& types)
{
    const std::string_view text = lf_unquoted(gf_regexValue(line, "atc_parking_types"));
    if (text.empty()) {
        return false;
    }
    types = text;
    return true;
}

std::string gf_parseTypeDesignator(std::string_view line)
{
    const std::string_view value = gf_regexValue(line, "icao_type_designator");
    if (value.empty()) {
        return {};
    }
    const std::string_view text = lf_unquoted(value);
    return gf_asciiUpper(text.substr(0, lf_typeDesignatorChars));
}

std::string gf_stockTypeOfBaseContainer(std::string_view line)
{
    const std::string_view value = gf_regexValue(line, "base_container");
    if (value.empty()) {
        return {};
    }
    const std::string text(lf_unquoted(value));
    // std::string::substr throws std::out_of_range for a value of fewer than 3 characters.
    const auto it = g_stockAircraftTypes.find(text.substr(lf_containerPrefixChars));
    return it == g_stockAircraftTypes.end() ? std::string() : gf_asciiUpper(it->second);
}

bool gf_hasAtcIdKey(std::string_view line)
{
    return (gf_repeatedKeyWords(line) & g_atcIdWord) != 0;
}

bool gf_hasParkingTypesKey(std::string_view line)
{
    return (gf_repeatedKeyWords(line) & g_parkingTypesWord) != 0;
}

bool gf_hasIcaoAirlineKey(std::string_view line)
{
    return (gf_repeatedKeyWords(line) & g_icaoAirlineWord) != 0;
}

unsigned gf_repeatedKeyWords(std::string_view line)
{
    // Every section line after its keys is tested, so one pass for all three
    // words, from the "_" that each of them holds: most lines have one or none.
    static constexpr std::string_view atcId = "atc_id=";
    static constexpr std::string_view parkingTypes = "atc_parking_types";
    static constexpr std::string_view icaoAirline = "icao_airline";
    static constexpr std::size_t atcUnderscore = 3;   // "atc" before it
    static constexpr std::size_t icaoUnderscore = 4;  // "icao" before it
    unsigned found = 0;
    for (std::size_t at = line.find('_'); at != std::string_view::npos; at = line.find('_', at + 1)) {
        if (at >= atcUnderscore) {
            const std::string_view atc = line.substr(at - atcUnderscore);
            if (atc.starts_with(atcId)) {
                found |= g_atcIdWord;
            } else if (atc.starts_with(parkingTypes)) {
                found |= g_parkingTypesWord;
            }
        }
        if (at >= icaoUnderscore && line.substr(at - icaoUnderscore).starts_with(icaoAirline)) {
            found |= g_icaoAirlineWord;
        }
    }
    return found;
}

std::string_view gf_fltsimNumber(std::string_view line)
{
    // Every header, well-formed or not, holds a "["; most lines do not.
    const std::size_t bracket = line.find('[');
    if (bracket == std::string_view::npos || line.starts_with("//")) {
        return {};
    }
    std::size_t at = lf_skipBlanks(line, 0);
    if (lf_startsIcase(line, at, lf_headerStart)) {
        at += lf_headerStart.size();
        const std::size_t digits = at;
        while (at < line.size() && line[at] >= '0' && line[at] <= '9') {
            ++at;
        }
        if (at > digits && at < line.size() && line[at] == ']' && lf_skipBlanks(line, at + 1) == line.size()) {
            return line.substr(digits, at - digits);
        }
    }
    const std::string_view rest = line.substr(bracket);
    if (rest.find("[fltsim.") != std::string_view::npos || rest.find("[FLTSIM.") != std::string_view::npos) {
        return g_malformedFltsimNumber;
    }
    return {};
}

std::vector<BracketLine> gf_bracketLines(const std::vector<std::string_view>& lines)
{
    std::vector<BracketLine> brackets;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t bracket = lines[i].find('[');
        if (bracket != std::string_view::npos) {
            brackets.push_back({i, lines[i], gf_fltsimNumber(lines[i]), bracket});
        }
    }
    return brackets;
}

std::vector<BracketLine> gf_bracketLines(const TextLines& text)
{
    // The lines are views into text, in order; what lies between them (line
    // ends, a byte-order mark) holds no "[". Each "[" found is placed in its
    // line by a binary search over the lines' starts.
    std::vector<BracketLine> brackets;
    const std::string_view all = text.text;
    const auto& lines = text.lines;
    auto from = lines.begin();
    for (std::size_t at = all.find('['); at != std::string_view::npos;) {
        const char* const p = all.data() + at;
        const auto after =
            std::upper_bound(from, lines.end(), p, [](const char* q, std::string_view l) { return q < l.data(); });
        if (after == from || p >= std::prev(after)->data() + std::prev(after)->size()) {
            at = all.find('[', at + 1);  // outside every line
            continue;
        }
        const std::string_view line = *std::prev(after);
        brackets.push_back({static_cast<std::size_t>(std::prev(after) - lines.begin()), line, gf_fltsimNumber(line),
                            static_cast<std::size_t>(p - line.data())});
        from = after;
        at = all.find('[', static_cast<std::size_t>(line.data() + line.size() - all.data()));
    }
    return brackets;
}

bool gf_isHouseColourCode(std::string_view airline)
{
    static constexpr std::array<std::string_view, 5> houseColours = {"BOE", "AIB", "EMB", "BBA", "AED"};
    for (const std::string_view code : houseColours) {
        if (airline == code) {
            return true;
        }
    }
    return false;
}
