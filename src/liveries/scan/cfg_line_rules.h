#pragma once
// The line rules of an aircraft.cfg: which lines are [fltsim.N] headers, which
// are the keys the livery scan reads, and how a key's value is taken out of its
// line.
//
// A key line is one that, as a whole and without regard to letter case,
// matches \s*(key)\s*=\s*(.*\S)\s* ; its value is group 2, from the first to
// the last non-blank character after "=". The rules are scanned by hand with
// exactly that meaning (blank = the "C" locale's white space; the value may not
// hold a CR or LF, as "." matches neither): a backtracking regular expression
// over a line of a package file overflows the stack on long lines, and this is
// faster. A quoted value is the text between its first two double quotes; an
// unclosed quote or two quotes around nothing make it malformed.

#include "foundation/text/text_encoding.h"

#include <string>
#include <string_view>
#include <vector>

// The value of the key's line, empty when the line is not that key's line.
// key is given in lower case.
std::string_view gf_regexValue(std::string_view line, std::string_view key);

// Each returns whether the line is that key's line by its rule, and only then
// writes the output (a view into the line where the value is taken as written):
// title: every match counts; a malformed quoted value leaves title unchanged.
bool gf_parseTitle(std::string_view line, std::string_view& title);
// texture: only a well-formed, non-empty value counts.
bool gf_parseTexture(std::string_view line, std::string_view& texture);
// atc_id: only an unquoted value of at least 5 characters counts.
bool gf_parseAtcId(std::string_view line, std::string_view& atcId);
// icao_airline: every match counts; an empty or malformed value and exactly
// "ZZZZecorder" give "ZZZ", anything else is turned to upper case.
bool gf_parseIcaoAirline(std::string_view line, std::string& airline);
// atc_parking_types: only a non-empty unquoted value counts.
bool gf_parseParkingTypes(std::string_view line, std::string_view& types);

// icao_type_designator: the unquoted value cut to 4 characters, upper case;
// empty when the line is not that key's or the value is malformed.
std::string gf_parseTypeDesignator(std::string_view line);
// base_container: the unquoted value without its first three characters (the
// "..\" of a relative container path) looked up among the stock aircraft; the
// type in upper case, empty when the container is not a stock one. A value
// shorter than three characters throws std::out_of_range, which fails the file.
std::string gf_stockTypeOfBaseContainer(std::string_view line);

// Plain tests for a repeated key (case-sensitive, anywhere in the line):
// "atc_id=", "atc_parking_types", "icao_airline".
bool gf_hasAtcIdKey(std::string_view line);
bool gf_hasParkingTypesKey(std::string_view line);
bool gf_hasIcaoAirlineKey(std::string_view line);
// The three tests in one pass over the line: a mask of the words found.
inline constexpr unsigned g_atcIdWord = 1;
inline constexpr unsigned g_parkingTypesWord = 2;
inline constexpr unsigned g_icaoAirlineWord = 4;
unsigned gf_repeatedKeyWords(std::string_view line);

// The first non-blank character of the line in lower case ('\0' for none): a
// key line can only be the line of a key with that initial. Inline: it runs
// on every line of every file.
inline char gf_keyInitial(std::string_view line)
{
    for (const char c : line) {
        if (c != ' ' && (c < '\t' || c > '\r')) {
            return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        }
    }
    return '\0';
}

// The number of a header line \s*(\[fltsim\.)(\d+)\]\s* (case ignored) as text;
// "10000" for any other line holding "[fltsim." or "[FLTSIM." (an unnumbered or
// commented header); empty for every other line and for lines starting "//".
inline constexpr std::string_view g_malformedFltsimNumber = "10000";
std::string_view gf_fltsimNumber(std::string_view line);
// A line holding a "[": a [fltsim.N] header, or a line that may end a section.
struct BracketLine {
    std::size_t index = 0;  // in the file's lines
    std::string_view line;
    std::string_view number;  // gf_fltsimNumber: not empty for a header
    std::size_t bracket = 0;  // where its first "[" stands
};
// The lines of a file holding a "[", in file order: headers and section ends
// are among them, so the numbering check and the splitters look at these alone.
std::vector<BracketLine> gf_bracketLines(const std::vector<std::string_view>& lines);
// The same for a file read whole: one search through its text, not one per line.
std::vector<BracketLine> gf_bracketLines(const TextLines& text);

// The aircraft makers' own colour schemes: BOE, AIB, EMB, BBA, AED.
bool gf_isHouseColourCode(std::string_view airline);
