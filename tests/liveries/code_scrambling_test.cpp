#include "liveries/code_scrambling.h"

#include "dbase_fixture.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string_view>
#include <vector>

using dbtest::DbaseTest;

class CodeScramblingTest : public DbaseTest {};

TEST_F(CodeScramblingTest, EveryStoredWidthRoundTrips)
{
    // Types of 2, 3 and 4 characters, letters and digits at every position.
    for (const std::string type : {"A5", "F1", "B9", "VL3", "R44", "F16", "B738", "A20N", "C25C", "ZZ99", "0A9Z"}) {
        const std::string stored = gf_encryptType(type);
        EXPECT_EQ(stored.size(), type.size()) << type;
        EXPECT_EQ(gf_decryptType(stored), type) << type;
    }
    // Airline codes: 3 letters stored as 6.
    for (const std::string airline : {"DLH", "KLM", "PVT", "ZZZ", "AAA", "FDX", "9X1"}) {
        const std::string stored = gf_encryptAirline(airline);
        EXPECT_EQ(stored.size(), 6u) << airline;
        EXPECT_EQ(gf_decryptAirline(stored), airline) << airline;
    }
    // Registrations of every width from 1 to 10, with bytes that are stored as they are.
    for (const std::string reg : {"N", "HB", "4XA", "D-AI", "DAIPA", "N123AB", "PH-BXA", "9H-AEO1",
                                  "JA-801A9", "c-fabc-xy", "TEST-REG10"}) {
        const std::string stored = gf_encryptRegcode(reg);
        EXPECT_EQ(stored.size(), reg.size()) << reg;
        EXPECT_EQ(gf_decryptRegcode(stored), reg) << reg;
    }
    EXPECT_EQ(gf_encryptRegcode(""), "");
}

TEST_F(CodeScramblingTest, StoredFormsStayAsFilesHoldThem)
{
    // Files on the download server hold these forms: a change to the scheme, even
    // one that still round-trips, would make every code read wrong.
    struct Case {
        std::string (*scramble)(std::string_view);
        std::string (*unscramble)(std::string_view);
        std::string plain;
        std::string stored;
    };
    const std::vector<Case> cases = {
        {gf_encryptType, gf_decryptType, "A5", "XN"},
        {gf_encryptType, gf_decryptType, "R44", "S8P"},
        {gf_encryptType, gf_decryptType, "B738", "ZABO"},
        {gf_encryptType, gf_decryptType, "A20N", "D1EC"},
        {gf_encryptAirline, gf_decryptAirline, "DLH", "FVQV1F"},
        {gf_encryptAirline, gf_decryptAirline, "KLM", "RE27DW"},
        {gf_encryptAirline, gf_decryptAirline, "9X1", "5HGXRP"},
        {gf_encryptRegcode, gf_decryptRegcode, "D-AIPA", "E-5YY9"},
        {gf_encryptRegcode, gf_decryptRegcode, "N850FD", "SLKH1I"},
        {gf_encryptRegcode, gf_decryptRegcode, "9H-AEO1", "JX-WYQH"},
        {gf_encryptRegcode, gf_decryptRegcode, "c-FAbC 7", "c-5HbA 1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.scramble(c.plain), c.stored) << c.plain;
        EXPECT_EQ(c.unscramble(c.stored), c.plain) << c.stored;
    }
}

TEST_F(CodeScramblingTest, StoredFormsHideThePlainCodes)
{
    // Not a security property, but a scheme that left codes readable would be no scheme.
    EXPECT_NE(gf_encryptType("B738"), "B738");
    EXPECT_NE(gf_encryptRegcode("DAIPA"), "DAIPA");
    // Different plain codes never share a stored form.
    std::set<std::string> stored;
    for (const std::string type : {"AB", "BA", "AAB", "ABA", "BAA", "B737", "B738", "B739"}) {
        EXPECT_TRUE(stored.insert(gf_encryptType(type)).second) << type;
    }
}

TEST_F(CodeScramblingTest, UnscramblersHandleEveryOtherWidth)
{
    EXPECT_EQ(gf_decryptType(""), "");
    EXPECT_EQ(gf_decryptAirline(""), "");
    EXPECT_EQ(gf_decryptRegcode(""), "");
    // A single character is read as a two-character code that lacks its second, which
    // is never read (the sanitizers watch).
    for (const std::string one : {"X", "7", "-"}) {
        EXPECT_EQ(gf_decryptType(one).size(), 1u) << one;
    }
    // Five and more characters: the first two, as a two-character code.
    EXPECT_EQ(gf_decryptType(gf_encryptType("QW") + "ABC"), "QW");

    // Three characters are taken as plain, with a warning.
    EXPECT_EQ(gf_decryptAirline("DLH"), "DLH");
    EXPECT_TRUE(logHas("===> Unencrypted airline DLH in decrypt airl?"));
    // Any other width of airline ends the read.
    for (const std::string bad : {"D", "DL", "DLHX", "ABCDE", "ABCDEFG"}) {
        try {
            gf_decryptAirline(bad);
            ADD_FAILURE() << bad;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "decrypt airl \"" + bad + "\" error");
        }
    }
    // Bytes that are no symbol of the scheme pass through unscrambling unchanged.
    EXPECT_EQ(gf_decryptRegcode("-"), "-");
    EXPECT_EQ(gf_decryptAirline("a-b-c-").size(), 3u);
}

TEST_F(CodeScramblingTest, EncryptersRefuseWidthsWithoutAStoredForm)
{
    for (const std::string type : {"", "X", "B7378"}) {
        EXPECT_THROW(gf_encryptType(type), std::invalid_argument) << type;
    }
    for (const std::string airline : {"", "DL", "DLHX"}) {
        EXPECT_THROW(gf_encryptAirline(airline), std::invalid_argument) << airline;
    }
}
