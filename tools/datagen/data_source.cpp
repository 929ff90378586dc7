/*
 * Reads the line-based text source of the demo data into a DataSource and checks that its parts
 * agree. gf_parseDataSource feeds each line to a Parser, which remembers the current [section] and
 * sorts the line's words into the matching list. Parsing stops at the first malformed line with an
 * exception that names its number. gf_checkDataSource is a separate step that the caller runs on
 * the finished result: it looks at references between sections, duplicates and ranges, and
 * collects all problems instead of throwing.
 */
#include "data_source.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <set>
#include <sstream>
#include <stdexcept>

namespace datagen {

namespace {

// The position in this list is the category number stored in TypeEntry, and the generators compare
// against those numbers. Keep the order and add new names at the end.
const std::vector<std::string> lf_categoryNames = {"light", "buzjet", "large", "heavy", "highperf", "rotorcraft"};
const std::vector<std::string> lf_standKinds = {"gate", "ramp", "cargo", "heli"};

// Text of blanks only gives an empty string. Otherwise a last character surely exists: "  a b "
// has first 2 and last 4, so 3 characters are kept, "a b".
std::string lf_trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Any run of blanks separates two words, so no word is ever empty. That is why an absent field has
// to be written as "-".
std::vector<std::string> lf_words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

std::string lf_field(const std::string& word)
{
    return word == "-" ? std::string() : word;
}

// Items are trimmed and empty ones dropped, so doubled or trailing commas do no harm and an empty
// text gives an empty list.
std::vector<std::string> lf_commaList(const std::string& text)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    // The test allows start to equal the size, which happens after a trailing comma. In "EHAM2,"
    // the comma is at 5, start becomes 6, the last item is empty and is dropped, and the loop
    // ends.
    while (start <= text.size()) {
        const auto comma = text.find(',', start);
        const auto end = comma == std::string::npos ? text.size() : comma;
        const std::string item = lf_trim(text.substr(start, end - start));
        if (!item.empty()) {
            items.push_back(item);
        }
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    return items;
}

// Locale-free, the whole word must be the number.
double lf_number(const std::string& word)
{
    double value = 0.0;
    const char* begin = word.data();
    // std::from_chars does not accept a leading plus sign, so it is skipped here: "+4.76" reads as
    // 4.76. A lone "+" leaves nothing to read and fails below.
    if (!word.empty() && word.front() == '+') {
        ++begin;
    }
    const auto [end, ec] = std::from_chars(begin, word.data() + word.size(), value);
    // Checking end as well refuses words that only begin with a number, such as "12x", where
    // reading stops at the x. An empty word fails through ec.
    if (ec != std::errc() || end != word.data() + word.size()) {
        throw std::runtime_error("not a number: " + word);
    }
    return value;
}

// Takes one line at a time and keeps only the section name between lines. It writes straight into
// the target, so entries read before an error are already in it.
class Parser {
public:
    explicit Parser(DataSource& target) : source(target) {}

    void line(const std::string& raw)
    {
        // Everything from the first '#' is a comment, so no value, not even a title, can contain
        // that character. Without a '#', find gives npos and the whole line is kept.
        const std::string text = lf_trim(raw.substr(0, raw.find('#')));
        if (text.empty()) {
            return;
        }
        // Different first and last characters mean at least two of them, so the size minus 2
        // cannot wrap around. The name is not checked here: an unknown section is reported at its
        // first data line, and an empty one passes unnoticed.
        if (text.front() == '[' && text.back() == ']') {
            section = text.substr(1, text.size() - 2);
            return;
        }
        const auto words = lf_words(text);
        if (section == "types") {
            need(words, 3, 3);
            const auto category = std::find(lf_categoryNames.begin(), lf_categoryNames.end(), words[1]);
            if (category == lf_categoryNames.end()) {
                throw std::runtime_error("unknown category " + words[1]);
            }
            // The distance from the start of the list becomes the category, so "heavy" is stored
            // as 3. The wingspan stays unset when it is written as "-".
            TypeEntry entry{words[0], static_cast<int>(category - lf_categoryNames.begin()), std::nullopt};
            if (words[2] != "-") {
                entry.wingspanM = lf_number(words[2]);
            }
            source.types.push_back(entry);
        } else if (section == "similar") {
            // Each line is one group, while the plain code lists below run on over as many lines
            // as they need.
            source.similarGroups.push_back(words);
        } else if (section == "cargo_types") {
            append(source.cargoTypes, words);
        } else if (section == "airlines") {
            append(source.airlines, words);
        } else if (section == "cargo_operators") {
            append(source.cargoOperators, words);
        } else if (section == "registrations") {
            need(words, 5, 5);
            if (words[4] != "0" && words[4] != "1") {
                throw std::runtime_error("cargo must be 0 or 1");
            }
            // The "-" of the three middle fields becomes an empty string, which gf_checkDataSource
            // accepts as not given.
            source.registrations.push_back(
                {words[0], lf_field(words[1]), lf_field(words[2]), lf_field(words[3]), words[4] == "1"});
        } else if (section == "publishers") {
            // Takes the whole line and not its words, since a publisher's name may contain blanks.
            source.publishers.push_back(text);
        } else if (section == "simaddons20") {
            append(source.simaddons20, words);
        } else if (section == "thirdparties20" || section == "thirdparties24") {
            // Splits the text, not the words, so the publisher's name may have blanks and the
            // airport list may have them after its commas.
            const auto bar = text.find('|');
            if (bar == std::string::npos) {
                throw std::runtime_error("expected: publisher | airports");
            }
            ThirdParty entry{lf_trim(text.substr(0, bar)), lf_commaList(text.substr(bar + 1))};
            (section == "thirdparties20" ? source.thirdParties20 : source.thirdParties24).push_back(entry);
        } else if (section == "type_fixes") {
            need(words, 2, 2);
            source.typeFixes.emplace_back(words[0], words[1]);
        } else if (section == "pvt_fixes") {
            append(source.pvtFixes, words);
        } else if (section == "gov_fixes") {
            append(source.govFixes, words);
        } else if (section == "airports") {
            // SIZE_MAX means no upper limit, because the airport's name takes the sixth word and
            // all that follow.
            need(words, 6, SIZE_MAX);
            Airport airport{words[0], lf_field(words[1]), lf_number(words[2]), lf_number(words[3]),
                            lf_number(words[4]), words[5]};
            // For a name "Amsterdam Schiphol" words[5] gives "Amsterdam" and this loop adds "
            // Schiphol". Several blanks in a row shrink to one.
            for (std::size_t i = 6; i < words.size(); ++i) {
                airport.name += " " + words[i];
            }
            source.airports.push_back(airport);
        } else if (section == "stands") {
            need(words, 7, 7);
            if (std::find(lf_standKinds.begin(), lf_standKinds.end(), words[6]) == lf_standKinds.end()) {
                throw std::runtime_error("unknown stand kind " + words[6]);
            }
            StandSource stand{words[0], words[1], lf_number(words[2]), lf_number(words[3]), std::nullopt,
                              lf_number(words[5]), words[6]};
            // The heading is the one stand field that may be "-". It then stays unset, which is
            // not the same as 0 degrees.
            if (words[4] != "-") {
                stand.headingDeg = lf_number(words[4]);
            }
            source.stands.push_back(stand);
        } else if (section == "liveries") {
            need(words, 5, SIZE_MAX);
            // The title comes last because it may contain blanks and so takes the rest of the
            // line.
            source.liveries.push_back({words[0], words[1], flag(words[2]), lf_field(words[3]), rest(words, 4)});
        } else if (section == "regcodes") {
            need(words, 3, SIZE_MAX);
            // The registrations must form one word, as in "A,B", since a blank after the comma
            // would push the next one into the title. A "-" becomes an empty text and so an empty
            // list.
            source.regcodes.push_back({flag(words[0]), lf_commaList(lf_field(words[1])), rest(words, 2)});
        } else {
            throw std::runtime_error(section.empty() ? "data before the first section"
                                                     : "unknown section [" + section + "]");
        }
    }

private:
    // Must run before words are taken by index, as nothing else guards those accesses. Both limits
    // are inclusive.
    static void need(const std::vector<std::string>& words, std::size_t least, std::size_t most)
    {
        if (words.size() < least || words.size() > most) {
            throw std::runtime_error(fmt::format("{} fields, expected {}", words.size(), least));
        }
    }

    // Accepts exactly "0" or "1", so a shifted column fails here instead of reading as false.
    static bool flag(const std::string& word)
    {
        if (word != "0" && word != "1") {
            throw std::runtime_error("expected 0 or 1: " + word);
        }
        return word == "1";
    }

    // The words from first on, joined by single blanks (a title).
    static std::string rest(const std::vector<std::string>& words, std::size_t first)
    {
        std::string text;
        for (std::size_t i = first; i < words.size(); ++i) {
            text += (text.empty() ? "" : " ") + words[i];
        }
        return text;
    }

    static void append(std::vector<std::string>& target, const std::vector<std::string>& words)
    {
        target.insert(target.end(), words.begin(), words.end());
    }

    // A reference to the caller's object, which must outlive the parser.
    DataSource& source;
    // Empty until the first header, which is how data before any section is noticed.
    std::string section;
};

}  // namespace

// Reads to the end of the stream. An empty stream gives an empty DataSource, which only
// gf_checkDataSource complains about.
DataSource gf_parseDataSource(std::istream& in)
{
    DataSource source;
    Parser parser(source);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Counts from 1 and before parsing, so blank and comment lines count too and the number
        // matches what an editor shows.
        ++number;
        try {
            parser.line(line);
        } catch (const std::exception& e) {
            throw std::runtime_error(fmt::format("line {}: {}", number, e.what()));
        }
    }
    return source;
}

// Returns one message per problem, and an empty list when nothing was found. The sets of types,
// airlines and airports are filled first, because later checks look codes up in them.
std::vector<std::string> gf_checkDataSource(const DataSource& source)
{
    std::vector<std::string> problems;
    std::set<std::string> types;
    for (const auto& type : source.types) {
        if (type.code.size() < 2 || type.code.size() > 4) {
            problems.push_back("type " + type.code + " must have 2 to 4 characters");
        }
        if (!types.insert(type.code).second) {
            problems.push_back("type " + type.code + " given twice");
        }
    }
    // Starts at 1, so light types may be missing. Categories 1 to 5 are the ones the data base
    // gives a section of their own.
    for (int category = 1; category < static_cast<int>(lf_categoryNames.size()); ++category) {
        if (std::none_of(source.types.begin(), source.types.end(),
                         [category](const TypeEntry& t) { return t.category == category; })) {
            problems.push_back("no type of category " + lf_categoryNames[static_cast<std::size_t>(category)]);
        }
    }
    std::set<std::string> airlines;
    // Both lists go into one set, so a reference may name a code from either. A code in both lists
    // is no problem.
    for (const auto* list : {&source.airlines, &source.cargoOperators}) {
        for (const auto& airline : *list) {
            if (airline.size() != 3) {
                problems.push_back("airline " + airline + " must have 3 characters");
            }
            airlines.insert(airline);
        }
    }
    // These must stand in [airlines] itself; having them in [cargo_operators] is not enough.
    for (const std::string special : {"PVT", "ZZZ"}) {
        if (std::find(source.airlines.begin(), source.airlines.end(), special) == source.airlines.end()) {
            problems.push_back("the airlines must include " + special);
        }
    }
    // An empty code passes, as it comes from a "-" field. The where text tells which entry holds
    // the bad reference.
    const auto checkType = [&](const std::string& code, const std::string& where) {
        if (!code.empty() && !types.contains(code)) {
            problems.push_back(where + ": type " + code + " is not in [types]");
        }
    };
    const auto checkAirline = [&](const std::string& code, const std::string& where) {
        if (!code.empty() && !airlines.contains(code)) {
            problems.push_back(where + ": airline " + code + " is not in [airlines] or [cargo_operators]");
        }
    };
    for (const auto& group : source.similarGroups) {
        for (const auto& code : group) {
            checkType(code, "similar");
        }
    }
    for (const auto& code : source.cargoTypes) {
        checkType(code, "cargo_types");
    }
    std::set<std::string> regs;
    for (const auto& r : source.registrations) {
        if (!regs.insert(r.reg).second) {
            problems.push_back("registration " + r.reg + " given twice");
        }
        checkType(r.type, r.reg);
        checkAirline(r.airline, r.reg);
        checkAirline(r.operatorCode, r.reg);
    }
    // Only the correct side has to be a known type. The wrong side is what a package may write and
    // is not checked.
    for (const auto& [wrong, correct] : source.typeFixes) {
        if (correct.empty() || !types.contains(correct)) {
            problems.push_back("type fix " + wrong + ": " + correct + " is not in [types]");
        }
    }
    for (const auto* list : {&source.pvtFixes, &source.govFixes}) {
        for (const auto& code : *list) {
            // A code cannot be both a known airline and one to be replaced by an operator fix.
            if (airlines.contains(code)) {
                problems.push_back("operator fix " + code + " is an airline");
            }
        }
    }
    std::set<std::string> airports;
    for (const auto& a : source.airports) {
        if (!airports.insert(a.code).second) {
            problems.push_back("airport " + a.code + " given twice");
        }
        if (a.lat < -90 || a.lat > 90 || a.lon < -180 || a.lon > 180) {
            problems.push_back("airport " + a.code + " has no valid position");
        }
    }
    // Keyed by airport and stand together, so two airports may each have a stand with the same id.
    std::set<std::pair<std::string, std::string>> standIds;
    for (const auto& stand : source.stands) {
        const std::string where = "stand " + stand.airport + " " + stand.id;
        if (!airports.contains(stand.airport)) {
            problems.push_back(where + ": airport is not in [airports]");
        }
        if (!standIds.insert({stand.airport, stand.id}).second) {
            problems.push_back(where + " given twice");
        }
        // The limits themselves are allowed, so a latitude of exactly 90 passes, while a radius of
        // 0 is reported.
        if (stand.lat < -90 || stand.lat > 90 || stand.lon < -180 || stand.lon > 180 || stand.radiusM <= 0) {
            problems.push_back(where + " has no valid position or radius");
        }
    }
    // Gathered for the regcodes check below. Liveries may share a title without a message.
    std::set<std::string> titles;
    for (const auto& l : source.liveries) {
        const std::string where = "livery " + l.title;
        checkType(l.type, where);
        checkAirline(l.airline, where);
        titles.insert(l.title);
    }
    for (const auto& r : source.regcodes) {
        for (const auto& reg : r.regs) {
            if (reg.empty() || reg.size() > 12) {
                problems.push_back("regcode " + reg + " of " + r.title + " must have 1 to 12 characters");
            }
        }
        // Only entries with registrations need a livery of the same title; one without any may
        // name a title not listed. Titles in both sections are joined with single blanks by the
        // parser, so differing blanks do not break the match.
        if (!r.regs.empty() && !titles.contains(r.title)) {
            problems.push_back("regcodes of " + r.title + ": no livery has this title");
        }
    }
    // Other sections may stay empty. An empty [airlines] also brings the two messages about PVT
    // and ZZZ.
    const std::vector<std::pair<std::string, bool>> required = {
        {"types", !source.types.empty()},         {"cargo_types", !source.cargoTypes.empty()},
        {"airlines", !source.airlines.empty()},   {"cargo_operators", !source.cargoOperators.empty()},
        {"simaddons20", !source.simaddons20.empty()},
    };
    for (const auto& [name, present] : required) {
        if (!present) {
            problems.push_back("section [" + name + "] must not be empty");
        }
    }
    return problems;
}

}  // namespace datagen
