/*
 * Checks the rules that read one line of an aircraft.cfg: the general key scanner, the number in a
 * fltsim header, the parsers of the single keys and a few small tests on text. The scanner and the
 * header rule are compared with regular expressions compiled here, so that the handwritten code
 * and the pattern it stands for cannot drift apart unnoticed. The key parsers return whether they
 * took the line and write the value to an output argument, which must stay untouched when they
 * refuse.
 */
#include "liveries/scan/cfg_line_rules.h"

#include "foundation/text/regex_matcher.h"
#include "scan_fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The whole-line key pattern, matched by the regular-expression engine: the
// reference the hand-written scanner must agree with.
std::string lf_regexGroup2(const std::string& line, const std::string& key)
{
    // The second group ends at the last character that is not white space, so trailing blanks are
    // left out and a key with nothing after the equals sign does not match at all. The flag makes
    // the match ignore letter case.
    const auto matcher = RegexMatcher::compile("\\s*(" + key + ")\\s*=\\s*(.*\\S)\\s*", true);
    std::vector<RegexMatcher::Group> groups;
    // groups[0] is the key and groups[1] the value.
    if (!matcher || !matcher->matchesWhole(line, groups) || !groups[1].matched()) {
        return "<no match>";
    }
    return line.substr(groups[1].begin, groups[1].end - groups[1].begin);
}

std::string lf_scanned(const std::string& line, const std::string& key)
{
    const std::string_view value = gf_regexValue(line, key);
    // An empty result can stand for no match because the pattern asks for at least one visible
    // character, so a real value is never empty.
    return value.empty() ? "<no match>" : std::string(value);
}

}  // namespace

TEST(CfgLineRules, KeyScannerAgreesWithTheKeyPattern)
{
    const std::string longValue(40000, 'x');
    const std::vector<std::string> lines = {
        "title=A",
        "title = DLH A320 Test",
        "  TITLE\t=\t\"Quoted Title\"  ",
        "Title=  spaced  value \t ",
        "title =",
        "title =   ",
        "title = a\rb",  // a CR inside the value: "." stops there
        "title = ab\r",  // a trailing CR is white space
        "title = a\nb",
        "title = a\vb",  // vertical tab inside: still one value
        "title\v=\fvalue\v",
        "titles = x",
        "xtitle = x",
        "title x = y",
        "title == x",  // the value is "= x"
        "title = x = y",
        "// title = x",
        "title",
        "",
        "title = " + longValue,
        "title = \"" + longValue,
        "title = \xC3\xA9t\xC3\xA9",  // UTF-8 bytes stay as they are
    };
    for (const std::string& line : lines) {
        // The expected value comes from the pattern, so a line added to the list needs no result
        // written beside it.
        EXPECT_EQ(lf_scanned(line, "title"), lf_regexGroup2(line, "title")) << line.substr(0, 40);
    }
    // The scanner ignores the letter case of the key and leaves the quotes in the value; removing
    // them is up to the key parsers. Nor does it end the value at a semicolon, as the next check
    // shows.
    EXPECT_EQ(lf_scanned("  ICAO_Airline = \"dlh\" ", "icao_airline"), "\"dlh\"");
    EXPECT_EQ(lf_scanned("atc_id=D-ABCD;comment", "atc_id"), "D-ABCD;comment");
}

TEST(CfgLineRules, HeaderNumbersFollowTheHeaderPattern)
{
    const auto header = RegexMatcher::compile("\\s*(\\[fltsim\\.)(\\d+)\\]\\s*", true);
    ASSERT_TRUE(header);
    struct Case {
        std::string line;
        std::string number;
    };
    // There are three kinds of result: the digits of a proper header, 10000 for a malformed
    // header, and an empty text for a line that is no header. The digits stay text, so 007 keeps
    // its zeros and a number of any length passes without overflow.
    const std::vector<Case> cases = {
        {"[fltsim.0]", "0"},
        {"[FltSim.12]", "12"},
        {"  [FLTSIM.3]\t ", "3"},
        {"[fltsim.007]", "007"},
        {"[fltsim.0] // first", "10000"},  // a header followed by a comment
        {"[fltsim.]", "10000"},
        {"[FLTSIM.x]", "10000"},
        {"[FltSim.x]", ""},  // neither exact spelling of the malformed test
        {"  //[fltsim.3]", "10000"},
        {"//[fltsim.3]", ""},  // a comment is never a header
        {"[fltsim.99999999999]", "99999999999"},
        {"[General]", ""},
        {"", ""},
        {"[fltsim.1" + std::string(40000, '1') + "]", "1" + std::string(40000, '1')},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gf_fltsimNumber(c.line), c.number) << c.line.substr(0, 40);
        if (!c.line.starts_with("//")) {
            std::vector<RegexMatcher::Group> groups;
            const bool whole = header->matchesWhole(c.line, groups);
            // The pattern must match the whole line exactly when the expected result is a real
            // number, neither empty nor the mark for a malformed header.
            EXPECT_EQ(whole, c.number != g_malformedFltsimNumber && !c.number.empty()) << c.line.substr(0, 40);
        }
    }
}

class CfgKeyParsers : public scantest::ScanTest {};

TEST_F(CfgKeyParsers, ValuesFollowEachKeysRule)
{
    struct Case {
        std::string line;
        bool taken;
        std::string value;  // the output when taken ("<kept>": left as it was)
    };
    // kept: the output before the call, of the parser's output type.
    const auto run = [](const char* what, auto parse, auto kept, const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            // Each case gets a fresh copy of the marker, so a value left by the case before cannot
            // pass for this one's.
            auto out = kept;
            EXPECT_EQ(parse(c.line, out), c.taken) << what << ": " << c.line;
            // For a refused line the value in the table is ignored and the marker must still be
            // there. A taken line may also expect the marker, when the parser accepts the line
            // without setting a title.
            EXPECT_EQ(out, c.taken ? c.value : "<kept>") << what << ": " << c.line;
        }
    };
    // A quoted title ends at its closing quote, keeps its inner blanks and loses what follows.
    // Empty or unclosed quotes still count as taken but leave the output alone. Without quotes the
    // value runs to the end of the line, semicolon included.
    run("title", gf_parseTitle, std::string_view("<kept>"),
        {{"title = DLH A320 ; comment", true, "DLH A320 ; comment"},
         {"title = \" DLH A320 \" extra", true, " DLH A320 "},
         {"title = \"unclosed", true, "<kept>"},
         {"title = \"\"", true, "<kept>"},
         {"title =", false, ""}});
    // Unlike a title, a texture with empty or unclosed quotes is refused.
    run("texture", gf_parseTexture, std::string_view("<kept>"),
        {{"texture = \"DLH\"", true, "DLH"},
         {"texture = DLH_1", true, "DLH_1"},
         {"texture = \"\"", false, ""},
         {"texture = \"DLH", false, ""}});
    run("atc_id", gf_parseAtcId, std::string_view("<kept>"),
        {{"atc_id = \"D-ABCD\"", true, "D-ABCD"},
         {"atc_id=D-ABCD;comment", true, "D-ABCD;comment"},
         {"atc_id = ABCD", false, ""},
         {"atc_id = \"D-ABCD", false, ""}});
    // The value is turned to upper case, and empty or unclosed quotes give ZZZ. The special case
    // ZZZZecorder is recognised in its exact spelling only: the lower-case form is just
    // upper-cased like any other value.
    run("icao_airline", gf_parseIcaoAirline, std::string("<kept>"),
        {{"icao_airline = dlh,ewg", true, "DLH,EWG"},
         {"icao_airline = \"\"", true, "ZZZ"},
         {"icao_airline = \"unclosed", true, "ZZZ"},
         {"icao_airline = ZZZZecorder", true, "ZZZ"},
         {"icao_airline = zzzzecorder", true, "ZZZZECORDER"},
         {"icao_airlines = DLH", false, ""}});
    run("atc_parking_types", gf_parseParkingTypes, std::string_view("<kept>"),
        {{"atc_parking_types = \"GATE,cargo\"", true, "GATE,cargo"}, {"atc_parking_types = \"\"", false, ""}});

    struct Code {
        std::string line;
        std::string code;
    };
    // The code is upper-cased and cut to four characters, so A320neo gives A320, while the three
    // characters of C25 pass as they are. An unclosed quote gives an empty code.
    for (const Code& c : std::vector<Code>{{"icao_type_designator = \"b738\"", "B738"},
                                           {"icao_type_designator = A320neo", "A320"},
                                           {"icao_type_designator = \"A320", ""},
                                           {"icao_type_designator=C25", "C25"},
                                           {"type_designator = B738", ""}}) {
        EXPECT_EQ(gf_parseTypeDesignator(c.line), c.code) << c.line;
    }
    // The three characters "..\" or "../" are taken off before the folder name is looked up. Three
    // is therefore the shortest value allowed: "abc" leaves an empty name that matches nothing,
    // while "ab" throws below.
    for (const Code& c : std::vector<Code>{{"base_container = \"..\\Asobo_A320_NEO\"", "A20N"},
                                           {"base_container = ../Asobo_C172sp_classic", "C172"},
                                           {"base_container = \"..\\asobo_a320_neo\"", ""},  // exact names
                                           {"base_container = \"..\\MyOwnJet\"", ""},
                                           {"base_container = abc", ""},
                                           {"title = x", ""}}) {
        EXPECT_EQ(gf_stockTypeOfBaseContainer(c.line), c.code) << c.line;
    }
    // A container value shorter than its "..\" prefix fails the file.
    EXPECT_THROW(gf_stockTypeOfBaseContainer("base_container = ab"), std::out_of_range);
    EXPECT_THROW(gf_stockTypeOfBaseContainer("base_container = \"\""), std::out_of_range);
}

TEST(CfgLineRules, RepeatedKeyTestsAndHouseColours)
{
    // These two tests are plain searches anywhere in the line with exact letter case, so text in
    // front of the key or a comment sign does not matter, but blanks before the equals sign do.
    EXPECT_TRUE(gf_hasAtcIdKey("x atc_id=ABCDE"));
    EXPECT_FALSE(gf_hasAtcIdKey("atc_id = ABCDE"));  // written with blanks
    EXPECT_TRUE(gf_hasParkingTypesKey("//atc_parking_types"));
    EXPECT_FALSE(gf_hasParkingTypesKey("ATC_PARKING_TYPES = GATE"));
    for (const char* code : {"BOE", "AIB", "EMB", "BBA", "AED"}) {
        EXPECT_TRUE(gf_isHouseColourCode(code)) << code;
    }
    // Letter case and length both count: neither a lower-case code nor one with an extra letter is
    // accepted.
    for (const char* code : {"boe", "BOEX", "DLH", ""}) {
        EXPECT_FALSE(gf_isHouseColourCode(code)) << code;
    }
}
