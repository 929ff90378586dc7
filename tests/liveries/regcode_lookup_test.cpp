/*
 * Checks how a registration written without its dash finds its record. The lookups for airline,
 * type and operator try the variants in a fixed order against the global g_regcodeTable, and the
 * first key found answers for all fields, even empty ones. gf_findRegcodeRecord, in contrast,
 * takes the key exactly as given.
 */
#include "liveries/regcode_lookup.h"

#include "dbase_fixture.h"
#include "liveries/aircraft_dbase.h"

#include <gtest/gtest.h>

using dbtest::DbaseTest;

class RegcodeLookupTest : public DbaseTest {};

TEST_F(RegcodeLookupTest, VariantsComeInTheirBindingOrder)
{
    struct Case {
        std::string reg;
        std::vector<std::string> variants;
    };
    // The order is the text itself, then a dash after two characters, then after one. Five
    // characters are enough for this, four are not.
    const std::vector<Case> cases = {
        {"DAIPA", {"DAIPA", "DA-IPA", "D-AIPA"}},
        {"AB123", {"AB123", "AB-123", "A-B123"}},
        {"PHBXA1", {"PHBXA1", "PH-BXA1", "P-HBXA1"}},
        {"N123AB", {"N123AB"}},   // US registrations have no dash
        {"G-EZAB", {"G-EZAB"}},   // already has one
        {"DAIP", {"DAIP"}},       // 4 characters
        {"daipa", {"daipa", "da-ipa", "d-aipa"}},  // no case change
        {"", {""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gf_regcodeVariants(c.reg), c.variants) << c.reg;
    }
}

TEST_F(RegcodeLookupTest, TheFirstVariantFoundAnswersEvenWithEmptyFields)
{
    g_regcodeTable = {
        {"DA-IPA", {"DLH", "A320", "", false}},
        {"D-AIPA", {"EWG", "A319", "CLH", true}},
        {"D-ABCD", {"CFG", "B753", "", false}},
        {"N123AB", {"UAL", "", "SKW", false}},
    };
    // "DA-IPA" is tried before "D-AIPA": its record wins, its empty operator too.
    EXPECT_EQ(gf_airlineOfReg("DAIPA"), "DLH");
    EXPECT_EQ(gf_typeOfReg("DAIPA"), "A320");
    EXPECT_EQ(gf_operatorOfReg("DAIPA"), "");
    EXPECT_EQ(gf_operatorOfReg("D-AIPA"), "CLH");
    // "DABCD" and "DA-BCD" are missing from the table, so the third variant "D-ABCD" answers.
    EXPECT_EQ(gf_typeOfReg("DABCD"), "B753");
    EXPECT_EQ(gf_typeOfReg("N123AB"), "");
    EXPECT_EQ(gf_operatorOfReg("N123AB"), "SKW");

    // The registration's own record beats every variant.
    g_regcodeTable["DAIPA"] = {"KLM", "B738", "", false};
    EXPECT_EQ(gf_airlineOfReg("DAIPA"), "KLM");

    // Nothing found, a lower-case form, an empty registration: empty answers.
    EXPECT_EQ(gf_airlineOfReg("DXXXX"), "");
    EXPECT_EQ(gf_airlineOfReg("d-aipa"), "");
    EXPECT_EQ(gf_airlineOfReg(""), "");
    // Even a record stored under the empty key is not returned for an empty registration.
    g_regcodeTable[""] = {"ZZZ", "", "", false};
    EXPECT_EQ(gf_airlineOfReg(""), "");
}

TEST_F(RegcodeLookupTest, FindRecordKeepsTheResultOnAMiss)
{
    g_regcodeTable = {{"D-AIPA", {"DLH", "A320", "", true}}};
    std::optional<RegcodeRecord> result;
    EXPECT_FALSE(gf_findRegcodeRecord(result, "DAIPA"));
    EXPECT_FALSE(result.has_value());
    EXPECT_TRUE(gf_findRegcodeRecord(result, "D-AIPA"));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, (RegcodeRecord{"DLH", "A320", "", true}));
    // A miss leaves the earlier record in place, so the returned bool must be checked, not
    // has_value().
    EXPECT_FALSE(gf_findRegcodeRecord(result, "D-AIPB"));
    EXPECT_EQ(result->airline, "DLH");
}
