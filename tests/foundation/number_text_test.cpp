/*
 * Compares gf_leadingDouble with the C library's strtod over many spellings, and pins which texts
 * gf_parseInt32 takes as a number.
 */
#include "foundation/text/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

// strtod in the "C" locale is the reference; the cases cover its forms.
TEST(NumberText, LeadingDoubleReadsAsStrtodDoes)
{
    const char* cases[] = {
        "52.3086", "  -12", "\t+4.5e-1xyz", "1e3", "0x1F", "0x1p3", "0x.8", "0xg", "-0x10", ".5", "5.", "abc", "",
        "-", "+-1", "--1", "1e", "1e+", "inf", "-Infinity", "nan", "1e400", "-1e400", "1e-400", "12,5", " \n 7",
        "0001.2500", "1_000",
    };
    for (const char* text : cases) {
        const double expected = std::strtod(text, nullptr);
        const double actual = gf_leadingDouble(text);
        // NaN is unequal even to itself, so it needs its own check; other results must match
        // exactly, for instance 12 for "12,5" and infinity for "1e400".
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(actual)) << text;
        } else {
            EXPECT_EQ(actual, expected) << text;
        }
    }
}

TEST(NumberText, ParseInt32TakesOnlyWholeDecimalTexts)
{
    EXPECT_EQ(gf_parseInt32("10"), 10);
    EXPECT_EQ(gf_parseInt32("-7"), -7);
    EXPECT_EQ(gf_parseInt32("0004"), 4);
    EXPECT_EQ(gf_parseInt32("2147483647"), 2147483647);
    // One above the largest 32-bit value: the result is empty, not clamped to 2147483647.
    EXPECT_FALSE(gf_parseInt32("2147483648"));
    EXPECT_FALSE(gf_parseInt32(""));
    EXPECT_FALSE(gf_parseInt32("1x"));
    EXPECT_FALSE(gf_parseInt32(" 1"));
    EXPECT_FALSE(gf_parseInt32("+1"));
}
