/*
 * Fills the aircraft tables from the data base's XML file: gf_readDbase fetches the file, has
 * gf_readDbaseFile read it section by section, and then removes it. List sections are collected as
 * views, sorted, freed of repeats, unscrambled where their codes are scrambled, and added to a
 * set. The order of the sections matters: wingspans are checked against the known types and
 * averaged by the category sets, so both must be filled before. The readers add to what the tables
 * hold, so another data base needs gf_clearDbaseTables first. An error is thrown on and leaves the
 * sections read so far in place.
 */
#include "liveries/aircraft_dbase.h"

#include "foundation/exceptions.h"
#include "foundation/log.h"
#include "foundation/text/text_helpers.h"
#include "foundation/files/xml_helpers.h"
#include "liveries/aircraft_types.h"
#include "liveries/code_scrambling.h"
#include "liveries/dbase_registrations.h"
#include "liveries/liveries_error_codes.h"
#include "foundation/program_paths.h"
#include "foundation/exit/exit_request.h"
#include "liveries/data_downloads.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdint>

namespace fs = std::filesystem;

CodeSet g_knownTypes;
CodeSet g_highPerfTypes;
CodeSet g_heavyTypes;
CodeSet g_largeTypes;
CodeSet g_buzjetTypes;
CodeSet g_rotorcraftTypes;
std::vector<std::vector<std::string>> g_similarTypeGroups;
CodeSet g_icaoAirlines;
std::vector<std::vector<std::string>> g_publishers;
std::map<std::string, double, std::less<>> g_halfWingspans;
double g_maxHalfWingspanNm = 0.0;
// Indexed by category number. gf_computeCategoryWingspans writes g_categoryCount entries, so the
// size has to keep up with that constant.
std::array<double, 6> g_categoryHalfWingspanNm{};
CodeSet g_simaddonAirports;
std::vector<ThirdPartyAirports> g_thirdPartyAirports2020;
std::vector<ThirdPartyAirports> g_thirdPartyAirports2024;
RegcodeTable g_regcodeTable;

namespace {

constexpr double lf_metresPerNm = 1852.0;

using Unscrambler = std::string (*)(std::string_view);

}  // namespace

const fs::path& g_dbaseTempFile()
{
    // A static inside the function asks for the input directory at the first call, not during the
    // initialization of globals, whose order between source files is not fixed.
    static const fs::path p = g_inputDir() / "temp2.xml";
    return p;
}

namespace {

// The list items of the section's children, as views into the parsed text.
std::vector<std::string_view> lf_sectionItems(const pugi::xml_document& doc, const char* section, const char* child,
                                              const char* attribute)
{
    std::vector<std::string_view> items;
    // In pugixml a missing section is a null node without children and a missing attribute reads
    // as an empty text, so absence raises nothing here; the callers test for it. The views are
    // valid only while doc lives.
    for (const pugi::xml_node element : doc.child(section).children(child)) {
        const auto listed = gf_splitCommaViews(element.attribute(attribute).value());
        items.insert(items.end(), listed.begin(), listed.end());
    }
    return items;
}

void lf_throwSectionEmpty(const char* section, const char* child, const char* attribute)
{
    throw zvk::UserErrorException(errc::dbaseSectionEmpty,
                                  fmt::format(errc::dbaseSectionEmptyText, section, child, attribute));
}

// The first 8 bytes of a text, the first the most significant: comparing two
// keys compares the texts' starts as std::string does (bytes as unsigned), and
// a shorter text, padded with zeros, comes before its longer ones.
std::uint64_t lf_sortKey(std::string_view text)
{
    std::uint64_t key = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        // The cast to unsigned char keeps bytes from 128 up from being sign-extended over the
        // bytes before them. "A3" becomes 0x4133000000000000.
        key = (key << 8) | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
    }
    return key;
}

// Sorted and without repeats, as a set would hold them. The codes are short:
// sorting by a number made of their bytes saves most text comparisons.
template <typename Text>
void lf_sortUnique(std::vector<Text>& texts)
{
    struct Keyed {
        std::uint64_t key;
        Text* text;
    };
    // The entries point into texts, which must therefore not grow or move until the last one has
    // been taken over.
    std::vector<Keyed> keyed;
    keyed.reserve(texts.size());
    for (auto& text : texts) {
        keyed.push_back({lf_sortKey(text), &text});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        // Equal keys mean only that the first 8 bytes agree, so the texts themselves decide then:
        // "AIRPORT12" and "AIRPORT13" share a key.
        return a.key != b.key ? a.key < b.key : *a.text < *b.text;
    });
    std::vector<Text> sorted;
    sorted.reserve(texts.size());
    for (const auto& k : keyed) {
        // After the sort equal texts are neighbours, so a look at the last kept one finds every
        // repeat. The comparison uses the kept copy, because the text it was moved from no longer
        // has a known value.
        if (sorted.empty() || sorted.back() != *k.text) {
            sorted.push_back(std::move(*k.text));
        }
    }
    texts = std::move(sorted);
}

// Adds sorted texts to target: each goes in at the end of a set built in order,
// without a search from the root.
template <typename Text>
void lf_insertSorted(const std::vector<Text>& sorted, CodeSet& target)
{
    for (const auto& text : sorted) {
        // The hint saves the search only when the text belongs after the set's last one. In a set
        // that already holds later texts the result is the same, just slower, and a text already
        // present is not added again.
        target.emplace_hint(target.end(), text);
    }
}

}  // namespace

void gf_readDbaseSection(const pugi::xml_document& doc, const char* section, const char* child,
                         const char* attribute, CodeSet& target)
{
    auto items = lf_sectionItems(doc, section, child, attribute);
    lf_sortUnique(items);
    lf_insertSorted(items, target);
    // The test is on target, not on this section's items: a set that was filled before passes even
    // when the section brings nothing.
    if (target.empty()) {
        lf_throwSectionEmpty(section, child, attribute);
    }
}

namespace {

// The stored codes are unscrambled once each, in their sorted order: the
// warnings of plain codes and the first bad code come in that order.
void lf_readScrambledSection(const pugi::xml_document& doc, const char* section, const char* child,
                             const char* attribute, CodeSet& target, Unscrambler unscramble)
{
    auto stored = lf_sectionItems(doc, section, child, attribute);
    // Tested on the stored codes, unlike gf_readDbaseSection, so an empty section is an error even
    // if target already has entries.
    if (stored.empty()) {
        lf_throwSectionEmpty(section, child, attribute);
    }
    lf_sortUnique(stored);
    std::vector<std::string> plain;
    plain.reserve(stored.size());
    for (const auto code : stored) {
        plain.push_back(unscramble(code));
    }
    // Sorted again because unscrambling need not keep the order, and different stored codes may
    // give the same plain one. The insertion comes last, so a code that throws in the loop leaves
    // target untouched.
    lf_sortUnique(plain);
    lf_insertSorted(plain, target);
}

}  // namespace

void gf_readDbaseTypeSection(const pugi::xml_document& doc, const char* section, const char* child,
                             CodeSet& target)
{
    // Type and airline sections share one reader and differ in the attribute holding the list and
    // in the function that unscrambles a code.
    lf_readScrambledSection(doc, section, child, "types", target, gf_decryptType);
}

void gf_readDbaseAirlineSection(const pugi::xml_document& doc, const char* section, CodeSet& target)
{
    lf_readScrambledSection(doc, section, "ICAO", "codes", target, gf_decryptAirline);
}

void gf_readThirdPartySection(const pugi::xml_document& doc, const char* section,
                              std::vector<ThirdPartyAirports>& target, const char* child)
{
    // Appends in document order and asks for no minimum: without the section target stays as it
    // was, and a publisher listed twice gets two entries.
    for (const pugi::xml_node element : doc.child(section).children(child)) {
        target.push_back(ThirdPartyAirports{gf_attrString(element, "pub"),
                                            gf_splitComma(gf_attrString(element, "arpts"))});
    }
}

namespace {

void lf_readSimilarTypes(const pugi::xml_document& doc)
{
    for (const pugi::xml_node element : doc.child("similar_types").children("similar")) {
        std::vector<std::string> group;
        for (const auto& code : gf_splitComma(gf_attrString(element, "types"))) {
            group.push_back(gf_decryptType(code));
        }
        // Sorted after unscrambling, since the order promised for a group is that of the plain
        // codes. Repeats within a group stay.
        std::sort(group.begin(), group.end());
        g_similarTypeGroups.push_back(std::move(group));
    }
}

// The order of the publishers is the sorted order of their whole "names" texts.
void lf_readPublishers(const pugi::xml_document& doc, const fs::path& path)
{
    try {
        // The set sorts the whole texts and drops identical ones, while the order inside a text is
        // kept, because its first alias is the canonical name. "B,A" and "A,C" give the groups A,
        // C and then B, A.
        std::set<std::string> namesTexts;
        for (const pugi::xml_node element : doc.child("publishers").children("pub")) {
            namesTexts.insert(gf_attrString(element, "names"));
        }
        for (const auto& names : namesTexts) {
            g_publishers.push_back(gf_splitComma(names));
        }
    } catch (const std::exception& e) {
        // Whatever standard exception the reading raised goes on as this one error, with its text
        // and the file's path.
        throw zvk::SysErrorException(errc::dbasePublishersFailed,
                                     fmt::format(errc::dbasePublishersFailedText, e.what(), path.string()));
    }
}

void lf_readWingspans(const pugi::xml_document& doc, const fs::path& path)
{
    try {
        bool accepted = false;
        for (const pugi::xml_node element : doc.child("wingspans").children("wingspan")) {
            const std::string type = gf_decryptType(gf_attrString(element, "type"));
            // Relies on g_knownTypes being filled already; with an empty set every wingspan would
            // be skipped. A single unknown type costs only a warning, not the whole read.
            if (!gf_isKnownType(type)) {
                gf_logWarning(fmt::format("wingspan model {} is no valid model, skipped", type));
                continue;
            }
            // Half the span in nautical miles: 36 metres give 18 / 1852, about 0.00972.
            const double half = gf_attrDouble(element, "meters") * 0.5 / lf_metresPerNm;
            g_halfWingspans.emplace(type, half);  // the first entry of a type stays
            // The maximum also takes in the value of a repeated type that the map has turned away,
            // so it can be above the stored half spans but never below one.
            g_maxHalfWingspanNm = std::max(g_maxHalfWingspanNm, half);
            accepted = true;
        }
        if (accepted) {
            // Runs once after the loop, because an average needs all the entries of its category.
            gf_computeCategoryWingspans();
        }
    } catch (const std::exception& e) {
        throw zvk::SysErrorException(errc::dbaseWingspansFailed,
                                     fmt::format(errc::dbaseWingspansFailedText, e.what(), path.string()));
    }
}

}  // namespace

void gf_readDbaseFile(const fs::path& path)
{
    // Declared before registrations and so destroyed after it, also when one of the sections below
    // throws.
    pugi::xml_document doc;
    const pugi::xml_parse_result loaded = doc.load_file(path.c_str());
    // pugixml reports an unreadable file and broken XML through the same result, so both end in
    // this error.
    if (!loaded) {
        throw zvk::UserErrorException(errc::dbaseNotXml,
                                      fmt::format(errc::dbaseNotXmlText, path.string(), loaded.description()));
    }
    // The registrations, most of the file, are unscrambled while the sections before them are read.
    DbaseRegistrationsRead registrations(doc);
    gf_readDbaseTypeSection(doc, "aircrafts", "aircraft", g_knownTypes);
    gf_readDbaseTypeSection(doc, "high_performance", "hpf", g_highPerfTypes);
    gf_readDbaseTypeSection(doc, "heavy", "hvy", g_heavyTypes);
    gf_readDbaseTypeSection(doc, "large", "lar", g_largeTypes);
    gf_readDbaseTypeSection(doc, "buzjet", "bzj", g_buzjetTypes);
    gf_readDbaseTypeSection(doc, "rotorcraft", "rot", g_rotorcraftTypes);
    CodeSet cargoTypes;  // must be present; nothing else uses it
    gf_readDbaseTypeSection(doc, "cargo_types", "cargo_type", cargoTypes);
    lf_readSimilarTypes(doc);
    gf_readDbaseAirlineSection(doc, "ICAO_airlines", g_icaoAirlines);
    CodeSet cargoOperators;  // as cargo_types
    gf_readDbaseAirlineSection(doc, "cargo_operators", cargoOperators);
    lf_readPublishers(doc, path);
    // Must follow the type sections: the known types decide which entries count, and the category
    // sets decide which average each one enters.
    lf_readWingspans(doc, path);
    gf_readDbaseSection(doc, "simaddons20", "simaddon20", "arpts", g_simaddonAirports);
    gf_readThirdPartySection(doc, "thirdparties20", g_thirdPartyAirports2020, "thirdpartie20");
    gf_readThirdPartySection(doc, "thirdparties24", g_thirdPartyAirports2024, "thirdpartie24");
    // The table is handed over only after all sections have been read, so an error in one of them
    // is thrown before this point.
    registrations.into(g_regcodeTable);
    gf_logLine(fmt::format("{} dbase records read", g_regcodeTable.size()));
}

bool gf_readDbase()
{
    const fs::path& path = g_dbaseTempFile();
    if (!gf_updateDbase(path)) {
        // A failed update has two meanings. During an exit or stop it is the expected end of the
        // download and returns false; otherwise it is an error.
        if (gf_exitOrStopPending()) {
            gf_logLine("the data base was not read: the program is exiting");
            return false;
        }
        throw zvk::SysErrorException(errc::dbaseDownloadFailed, errc::dbaseDownloadFailedText);
    }
    gf_readDbaseFile(path);
    if (fs::exists(path)) {
        fs::remove(path);
    }
    return true;
}

void gf_clearDbaseTables()
{
    // The list holds pointers because a list of sets would hold copies, and clearing those would
    // leave the tables full.
    for (CodeSet* set : {&g_knownTypes, &g_highPerfTypes, &g_heavyTypes, &g_largeTypes, &g_buzjetTypes,
                         &g_rotorcraftTypes, &g_icaoAirlines, &g_simaddonAirports}) {
        set->clear();
    }
    g_similarTypeGroups.clear();
    g_publishers.clear();
    g_halfWingspans.clear();
    // Has to be reset by hand, since reading can only raise it: the largest span of the former
    // data base would remain. Likewise the wingspan map keeps its first entry of a type, so old
    // values would win if it were not cleared.
    g_maxHalfWingspanNm = 0.0;
    g_categoryHalfWingspanNm.fill(0.0);
    g_thirdPartyAirports2020.clear();
    g_thirdPartyAirports2024.clear();
    g_regcodeTable.clear();
}
