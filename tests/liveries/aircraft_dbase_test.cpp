/*
 * Checks how the text of the aircraft database fills the global tables, and how the lookup
 * functions answer from them. A test changes or drops sections of a DbaseText, passes its text to
 * readDbaseText, then compares the g_ tables, the gf_ results and the log. Sections a test leaves
 * alone keep the fixture's content, so some expected sets hold codes that the test itself never
 * mentions. The tables are global and keep what was read before a failure, which is why the test
 * that reads many faulty texts clears them before each one.
 */
#include "liveries/aircraft_dbase.h"

#include "dbase_fixture.h"
#include "foundation/exceptions.h"
#include "liveries/aircraft_types.h"
#include "liveries/publisher_lookup.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <stdexcept>

using dbtest::airlines;
using dbtest::dbElement;
using dbtest::DbaseTest;
using dbtest::DbaseText;
using dbtest::types;

class AircraftDbaseTest : public DbaseTest {};

TEST_F(AircraftDbaseTest, EverySectionReachesItsTable)
{
    DbaseText db;
    // The codes, names and records are given unsorted, repeated or with stray blanks on purpose,
    // so the expectations below show what the reader sorts, drops and trims. The second similar
    // types element is empty.
    db.set("similar_types", "<similar types=\"" + types({"B739", "B737", "B738"}) + "\"/><similar types=\"\"/>")
        .set("publishers", "<pub names=\"Zeta Sim, zeta\"/><pub names=\"Alpha Scenery,alpha\"/>"
                           "<pub names=\"Zeta Sim, zeta\"/>")
        .set("thirdparties20", "<thirdpartie20 pub=\"Alpha Scenery\" arpts=\"EGLL12, KLAX3\"/>")
        .set("thirdparties24", "<thirdpartie24 pub=\"Zeta Sim\" arpts=\"EDDF7\"/>")
        .set("dbase", dbElement("D-AIPA", "DLH", "A320", "", "0") + dbElement("N850FD", "FDX", "B744", "", "1") +
                          dbElement("D-ACNA", "DLH", "B738", "KLM", "y"));
    readDbaseText(db.text());

    // This test sets no aircrafts section, so these codes come from the fixture. The same holds
    // for the heavy types and the airlines below.
    EXPECT_EQ(g_knownTypes, (CodeSet{"A320", "B738", "B744", "C172", "C25C", "F16", "R44"}));
    EXPECT_EQ(g_heavyTypes, (CodeSet{"B744"}));
    EXPECT_EQ(g_icaoAirlines, (CodeSet{"DLH", "KLM", "PVT", "ZZZ"}));
    EXPECT_TRUE(gf_isKnownAirline("PVT"));
    EXPECT_TRUE(gf_isKnownAirline("ZZZ"));
    // FDX is also the airline of N850FD in the records above, so being used in a record does not
    // make a code a known airline either.
    EXPECT_FALSE(gf_isKnownAirline("FDX"));  // a cargo operator only
    EXPECT_FALSE(gf_isKnownAirline(""));
    EXPECT_TRUE(gf_isKnownType("C172"));
    EXPECT_FALSE(gf_isKnownType("c172"));
    EXPECT_FALSE(gf_isKnownType(""));

    // An empty types list still takes its place as an empty group, so the number of groups equals
    // the number of elements.
    ASSERT_EQ(g_similarTypeGroups.size(), 2u);
    EXPECT_EQ(g_similarTypeGroups[0], (std::vector<std::string>{"B737", "B738", "B739"}));
    EXPECT_TRUE(g_similarTypeGroups[1].empty());

    // Sorted by the whole names text, duplicates dropped.
    ASSERT_EQ(g_publishers.size(), 2u);
    EXPECT_EQ(g_publishers[0], (std::vector<std::string>{"Alpha Scenery", "alpha"}));
    EXPECT_EQ(g_publishers[1], (std::vector<std::string>{"Zeta Sim", "zeta"}));

    EXPECT_EQ(g_simaddonAirports, (CodeSet{"KJFK", "LFPG"}));
    ASSERT_EQ(g_thirdPartyAirports2020.size(), 1u);
    EXPECT_EQ(g_thirdPartyAirports2020[0].pub, "Alpha Scenery");
    EXPECT_EQ(g_thirdPartyAirports2020[0].arpts, (std::vector<std::string>{"EGLL12", "KLAX3"}));
    ASSERT_EQ(g_thirdPartyAirports2024.size(), 1u);
    EXPECT_EQ(g_thirdPartyAirports2024[0].arpts, (std::vector<std::string>{"EDDF7"}));

    EXPECT_EQ(g_regcodeTable.size(), 3u);
    // The last field is the cargo flag: "0" gives false here, while "1" and "y" in the next two
    // records give true.
    EXPECT_EQ(g_regcodeTable.at("D-AIPA"), (RegcodeRecord{"DLH", "A320", "", false}));
    EXPECT_EQ(g_regcodeTable.at("N850FD"), (RegcodeRecord{"FDX", "B744", "", true}));
    EXPECT_EQ(g_regcodeTable.at("D-ACNA"), (RegcodeRecord{"DLH", "B738", "KLM", true}));
    EXPECT_TRUE(logHas("3 dbase records read"));
}

TEST_F(AircraftDbaseTest, CategoriesAreTestedInTheirOrder)
{
    DbaseText db;
    // DUAL, BZHV and HPRT each stand in two category lists, which makes the order of the tests
    // visible. They are absent from the aircrafts list and still get a category, so the lookup
    // does not depend on the type being known.
    db.set("aircrafts", "<aircraft types=\"" + types({"B744", "B738", "EC35", "GLF6", "C172"}) + "\"/>")
        .set("large", "<lar types=\"" + types({"B738", "DUAL"}) + "\"/>")
        .set("heavy", "<hvy types=\"" + types({"B744", "DUAL"}) + "\"/>")
        .set("buzjet", "<bzj types=\"" + types({"GLF6", "BZHV"}) + "\"/>")
        .set("rotorcraft", "<rot types=\"" + types({"EC35", "HPRT"}) + "\"/>")
        .set("high_performance", "<hpf types=\"" + types({"F16", "HPRT", "BZHV"}) + "\"/>");
    readDbaseText(db.text());
    // The categories are 0 light, 1 business jet, 2 large, 3 heavy, 4 high performance and 5
    // rotorcraft. The order of testing is not the numeric order: HPRT is in both the rotorcraft
    // and the high performance list and must give 5, not 4. Zero is also the answer for a type
    // found in no list, and for an empty one.
    const std::vector<std::pair<std::string, AircraftCategory>> cases = {
        {"B738", 2}, {"DUAL", 2},  // large before heavy
        {"B744", 3}, {"GLF6", 1}, {"BZHV", 1},  // buzjet before high-performance
        {"EC35", 5}, {"HPRT", 5},  // rotorcraft before high-performance
        {"F16", 4},  {"C172", 0}, {"XXXX", 0}, {"", 0},
    };
    for (const auto& [type, category] : cases) {
        EXPECT_EQ(gf_typeCategory(type), category) << type;
    }
    EXPECT_EQ(gf_categoryName(0), "Light");
    EXPECT_EQ(gf_categoryName(1), "Buzjets");
    EXPECT_EQ(gf_categoryName(5), "Rotorcraft");
    // Valid categories run from 0 to 5; the first value beyond either end throws instead of giving
    // a default name.
    EXPECT_THROW(gf_categoryName(6), std::out_of_range);
    EXPECT_THROW(gf_categoryName(-1), std::out_of_range);
}

TEST_F(AircraftDbaseTest, WingSpansAndTheirFallbacks)
{
    DbaseText db;
    // The meters attribute holds the full span, while the tables hold half of it in nautical miles
    // of 1852 m. The entries cover a repeated type, a number with text around it, an unknown type
    // and an empty type.
    db.set("aircrafts", "<aircraft types=\"" + types({"B738", "A320", "B744", "B772", "C172", "C25C"}) + "\"/>")
        .set("heavy", "<hvy types=\"" + types({"B744", "B772"}) + "\"/>")
        .set("wingspans",
             "<wingspan type=\"" + gf_encryptType("B744") + "\" meters=\"60\"/>" +
                 "<wingspan type=\"" + gf_encryptType("B744") + "\" meters=\"80\"/>" +  // repeat: max only
                 "<wingspan type=\"" + gf_encryptType("B772") + "\" meters=\" 64.8xyz\"/>" +
                 "<wingspan type=\"" + gf_encryptType("B738") + "\" meters=\"35.8\"/>" +
                 "<wingspan type=\"" + gf_encryptType("XB70") + "\" meters=\"32\"/>" +  // unknown type
                 "<wingspan type=\"\" meters=\"20\"/>");
    readDbaseText(db.text());

    // 60 m gives a half span of 30 m, about 0.0162 nautical miles. The later 80 m entry must not
    // overwrite it.
    EXPECT_DOUBLE_EQ(gf_halfWingspanNm("B744"), 30.0 / 1852);  // the first entry stays
    // The leading blank and the trailing letters of " 64.8xyz" are ignored, which leaves 64.8 m
    // and a half span of 32.4 m.
    EXPECT_DOUBLE_EQ(gf_halfWingspanNm("B772"), 32.4 / 1852);  // number read from the text's start
    EXPECT_DOUBLE_EQ(g_maxHalfWingspanNm, 40.0 / 1852);       // but the repeat raised the maximum
    // A320 has no entry: the average of its category (large holds B738 only).
    EXPECT_DOUBLE_EQ(gf_halfWingspanNm("A320"), 17.9 / 1852);
    // The average takes each type once with its stored value: 30 and 32.4 give 31.2 m. Had the 80
    // m repeat been counted as well, it would be about 34.1 m.
    EXPECT_DOUBLE_EQ(g_categoryHalfWingspanNm[3], (30.0 + 32.4) / 2 / 1852);
    // No light or business jet span at all: nothing is known.
    EXPECT_EQ(gf_halfWingspanNm("C172"), 0.0);
    EXPECT_EQ(gf_halfWingspanNm("C25C"), 0.0);
    EXPECT_TRUE(logHas("===> wingspan model XB70 is no valid model, skipped"));
    // The type is empty here, hence the two blanks in a row in the message.
    EXPECT_TRUE(logHas("===> wingspan model  is no valid model, skipped"));
}

TEST_F(AircraftDbaseTest, NoAcceptedWingSpanLeavesEveryAverageZero)
{
    DbaseText db;
    // The only entry names an unknown type, so no span is accepted at all. The averages must then
    // be plain zeros; dividing a zero sum by a zero count would give NaN, which fails the
    // comparisons below.
    db.set("wingspans", "<wingspan type=\"" + gf_encryptType("XB70") + "\" meters=\"32\"/>");
    readDbaseText(db.text());
    EXPECT_EQ(g_maxHalfWingspanNm, 0.0);
    for (const double average : g_categoryHalfWingspanNm) {
        EXPECT_EQ(average, 0.0);
    }
    EXPECT_EQ(gf_halfWingspanNm("B738"), 0.0);
}

TEST_F(AircraftDbaseTest, ARequiredSectionMissingOrEmptyIsError61)
{
    // An empty children string removes the whole section. To test a section that is present but
    // holds no codes, give it a child with an empty or missing attribute instead.
    struct Case {
        std::string section;
        std::string children;  // empty: the section is dropped
        std::string name;      // as named in the message
    };
    // The expected name is made of the section, its child element and the attribute. An element in
    // another letter case or with another name counts as missing, so the section is reported as
    // empty although it holds codes.
    const std::vector<Case> cases = {
        {"aircrafts", "", "aircrafts aircraft types"},
        {"aircrafts", "<aircraft/>", "aircrafts aircraft types"},  // no attribute
        {"aircrafts", "<aircraft types=\"\"/><aircraft types=\"\"/>", "aircrafts aircraft types"},
        {"aircrafts", "<Aircraft types=\"" + types({"B738"}) + "\"/>", "aircrafts aircraft types"},  // case
        {"high_performance", "", "high_performance hpf types"},
        {"heavy", "<lar types=\"" + types({"B744"}) + "\"/>", "heavy hvy types"},  // wrong child
        {"large", "", "large lar types"},
        {"buzjet", "", "buzjet bzj types"},
        {"rotorcraft", "", "rotorcraft rot types"},
        {"cargo_types", "", "cargo_types cargo_type types"},
        {"ICAO_airlines", "<ICAO codes=\"\"/>", "ICAO_airlines ICAO codes"},
        {"cargo_operators", "", "cargo_operators ICAO codes"},
        {"simaddons20", "<simaddon20 arpts=\"\"/>", "simaddons20 simaddon20 arpts"},
    };
    for (const auto& c : cases) {
        // Sections read before the faulty one have already filled their tables when the exception
        // comes, so each round starts from cleared ones.
        gf_clearDbaseTables();
        DbaseText db;
        if (c.children.empty()) {
            db.drop(c.section);
        } else {
            db.set(c.section, c.children);
        }
        try {
            readDbaseText(db.text());
            // Reached only if nothing was thrown. ADD_FAILURE records the failure and lets the
            // loop go on, so one bad case does not hide the others.
            ADD_FAILURE() << c.section << " " << c.children;
        } catch (const zvk::UserErrorException& e) {
            // The blank at the end belongs to the message.
            EXPECT_EQ(std::string(e.what()), "61: In an xml file section " + c.name + " is empty ") << c.children;
        }
    }
    // The optional sections may be missing.
    gf_clearDbaseTables();
    // The fixture's unchanged text has all the required sections but no registration records, so a
    // record count of 0 is a valid result.
    DbaseText db;
    EXPECT_NO_THROW(readDbaseText(db.text()));
    EXPECT_TRUE(g_regcodeTable.empty());
    EXPECT_TRUE(logHas("0 dbase records read"));
}

TEST_F(AircraftDbaseTest, OnlyTheFirstSectionElementAndItsNamedChildrenCount)
{
    DbaseText db;
    // Both lar elements add to one set, and the element between them is passed over, so A320 must
    // not appear among the large types.
    db.set("large", "<lar types=\"" + types({"B738"}) + "\"/><other types=\"" + types({"A320"}) +
                        "\"/><lar types=\"," + types({"A321"}) + ",\"/>");
    // A second heavy section is appended after the complete text. Only the first one is read, so
    // A388 stays out of the set.
    readDbaseText(db.text() + "<heavy><hvy types=\"" + types({"A388"}) + "\"/></heavy>");
    EXPECT_EQ(g_heavyTypes, (CodeSet{"B744"}));
    // A list that begins with a comma gives an empty code; a trailing comma none.
    EXPECT_EQ(g_largeTypes, (CodeSet{"", "A321", "B738"}));
}

TEST_F(AircraftDbaseTest, RegistrationRecordsFirstWinsAndMissingFieldsAreEmpty)
{
    DbaseText db;
    // Seven elements with six different registrations: D-AIPA comes twice and its first record has
    // to win. The handwritten elements leave out attributes, which must come out as empty strings,
    // and try further spellings of the cargo flag.
    db.set("dbase", dbElement("D-AIPA", "DLH", "A320", "", "1") + dbElement("D-AIPA", "KLM", "B738") +
                        dbElement("PH-BXA", "", "B738") + dbElement("D-EABC", "PVT", "") +
                        "<db reg=\"" + gf_encryptRegcode("G-EZAB") + "\" airl=\"EZY\" cargo=\"Yes\"/>" +
                        "<db reg=\"" + gf_encryptRegcode("F-GKXA") + "\" cargo=\"true\"/>" +
                        "<db reg=\"" + gf_encryptRegcode("F-GKXB") + "\" cargo=\"no\"/>");
    readDbaseText(db.text());
    EXPECT_EQ(g_regcodeTable.size(), 6u);
    EXPECT_EQ(g_regcodeTable.at("D-AIPA"), (RegcodeRecord{"DLH", "A320", "", true}));
    EXPECT_EQ(g_regcodeTable.at("PH-BXA"), (RegcodeRecord{"", "B738", "", false}));
    EXPECT_EQ(g_regcodeTable.at("D-EABC"), (RegcodeRecord{"PVT", "", "", false}));
    // A plain 3-letter airline is accepted with a warning.
    EXPECT_EQ(g_regcodeTable.at("G-EZAB"), (RegcodeRecord{"EZY", "", "", true}));
    EXPECT_TRUE(logHas("===> Unencrypted airline EZY in decrypt airl?"));
    // The spellings "1", "Yes" and "true" set the flag, while "no" and a missing attribute leave
    // it false.
    EXPECT_TRUE(g_regcodeTable.at("F-GKXA").cargo);
    EXPECT_FALSE(g_regcodeTable.at("F-GKXB").cargo);
    EXPECT_EQ(logCount("===> regcode D-AIPA already exists"), 1);
    // The count leaves out the repeated D-AIPA; it is the number of records stored, not of
    // elements met.
    EXPECT_TRUE(logHas("6 dbase records read"));
}

TEST_F(AircraftDbaseTest, AnAirlineCodeOfAnotherWidthEndsTheRead)
{
    DbaseText db;
    // A good record comes first, so the test can tell whether it survives the failure. ABCDE is
    // neither a plain 3-letter code nor as wide as an encrypted one, so it cannot be decoded and
    // the read stops there.
    db.set("dbase", dbElement("D-AIPA", "DLH", "A320") + "<db reg=\"" + gf_encryptRegcode("D-AIPB") +
                        "\" airl=\"ABCDE\"/>");
    try {
        readDbaseText(db.text());
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "decrypt airl \"ABCDE\" error");
    }
    // What was read before the failure stays; the file stays on disk.
    EXPECT_EQ(g_regcodeTable.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(g_dbaseTempFile()));
}

TEST_F(AircraftDbaseTest, AFileThatIsNoXmlIsError60)
{
    // The first text closes a section while its child is still open; the second is an empty file.
    for (const std::string& text : {std::string("<aircrafts><aircraft types=\"x\"></aircrafts>"), std::string()}) {
        ztest::writeFile(g_dbaseTempFile(), text);
        // The same file is loaded with pugixml directly to get the parser's own description, so
        // the expected message does not depend on how the library words it.
        pugi::xml_document probe;
        const std::string description = probe.load_file(g_dbaseTempFile().c_str()).description();
        try {
            gf_readDbaseFile(g_dbaseTempFile());
            ADD_FAILURE() << text;
        } catch (const zvk::UserErrorException& e) {
            EXPECT_EQ(std::string(e.what()), "60: \"input/temp2.xml\" not read because of " + description);
        }
    }
    std::filesystem::remove(g_dbaseTempFile());
    // A file that does not exist is reported with the same exception type as one that cannot be
    // parsed.
    EXPECT_THROW(gf_readDbaseFile(g_dbaseTempFile()), zvk::UserErrorException);
}

TEST_F(AircraftDbaseTest, PublisherOfAText)
{
    DbaseText db;
    // "Beta ..." sorts before "Gamma ...": a text naming both belongs to Beta.
    db.set("publishers", "<pub names=\"Gamma Works,gamma,shared\"/><pub names=\"Beta Sim,BetaSim,shared\"/>"
                         "<pub names=\"Regex Fans,a.b,(x\"/>");
    // The first name of each pub element is the one returned; the others are aliases to look for.
    // The alias "shared" belongs to two publishers, so the answer for it depends on the sorted
    // order and not on the order in the file.
    readDbaseText(db.text());
    // "unknown" is the answer when no alias fits. "(x" is not a valid pattern because its
    // parenthesis is never closed, so it is searched for as plain text. "a.b" fits "AxB" but not
    // "a\nb", since the dot does not match a line break.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"gamma-egll-heathrow", "Gamma Works"},
        {"GAMMA-EGLL", "Gamma Works"},        // any letter case
        {"betasim-eham", "Beta Sim"},
        {"shared-airport", "Beta Sim"},       // the sorted names text decides
        {"my (x) airport", "Regex Fans"},     // an invalid pattern still matches as plain text
        {"AxB", "Regex Fans"},                // a valid one as a pattern, letter case ignored
        {"a\nb", "unknown"},
        {"", "unknown"},
        {"nobody-kjfk", "unknown"},
    };
    for (const auto& [text, publisher] : cases) {
        EXPECT_EQ(gf_publisherOf(text), publisher) << text;
    }
    // Long texts (a package's description) and hostile aliases neither crash nor hang the lookup.
    g_publishers = {{"Long", std::string(12, 'x') + "y"}};
    // Almost every position of this text starts with twelve matching letters and then lacks the
    // final y, which makes a search from each position repeat much work before it can answer.
    EXPECT_EQ(gf_publisherOf(std::string(60000, 'x')), "unknown");
    EXPECT_EQ(gf_publisherOf(std::string(60000, 'X') + "Y"), "Long");
    // The nested stars can split a run of a's in a huge number of ways, and without a b in the
    // text none of them succeeds. A matcher that tried them all would not finish, so the lookup
    // must still come back with "unknown".
    g_publishers.push_back({"Nested", "(a*)*(a*)*(a*)*b"});
    EXPECT_EQ(gf_publisherOf(std::string(5000, 'a')), "unknown");
}

TEST_F(AircraftDbaseTest, AnEmptyAliasNamesEveryText)
{
    DbaseText db;
    // The doubled comma leaves an empty alias between the two names. An empty alias is found in
    // any text, so this publisher is returned even for text that names nobody.
    db.set("publishers", "<pub names=\"Stray,,comma\"/>");
    readDbaseText(db.text());
    EXPECT_EQ(gf_publisherOf("anything at all"), "Stray");
}

TEST_F(AircraftDbaseTest, ListsOfAnyOrderAndLengthGiveTheirSets)
{
    DbaseText db;
    // Codes longer than eight characters, sharing long starts, repeated and unsorted.
    db.set("simaddons20", "<simaddon20 arpts=\"LFPGXXXXXB, KJFK,LFPGXXXXXA,KJFK, LFPGXXXX\"/>"
                          "<simaddon20 arpts=\"LFPGXXXXXB,LFPGXXXXX,A\"/>")
        .set("aircrafts", "<aircraft types=\"" + types({"ZZ99", "B738", "A5", "B73", "B738", "A20N"}) + "\"/>")
        // Plain codes are taken with a warning each, once per code, in sorted order.
        .set("ICAO_airlines", "<ICAO codes=\"ZZA,AAB," + airlines({"DLH"}) + ",ZZA\"/>");
    readDbaseText(db.text());
    // Both elements are merged, blanks after commas are trimmed and repeats fall away, leaving six
    // codes. LFPGXXXX, LFPGXXXXX and LFPGXXXXXA differ only after the eighth character, so a
    // comparison that stopped there would lose some of them.
    EXPECT_EQ(g_simaddonAirports,
              (CodeSet{"A", "KJFK", "LFPGXXXX", "LFPGXXXXX", "LFPGXXXXXA", "LFPGXXXXXB"}));
    // B73 is the beginning of B738 and still has to stay a code of its own.
    EXPECT_EQ(g_knownTypes, (CodeSet{"A20N", "A5", "B73", "B738", "ZZ99"}));
    EXPECT_EQ(g_icaoAirlines, (CodeSet{"AAB", "DLH", "ZZA"}));
    std::vector<std::string> warnings;
    // ZZA is written twice and before AAB, yet the log must hold one warning for each, with AAB
    // first.
    for (const auto& line : logLines()) {
        if (line.find("Unencrypted airline") != std::string::npos) {
            warnings.push_back(line);
        }
    }
    EXPECT_EQ(warnings, (std::vector<std::string>{"===> Unencrypted airline AAB in decrypt airl?",
                                                  "===> Unencrypted airline ZZA in decrypt airl?"}));
}
