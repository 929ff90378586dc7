/*
 * Checks the small text builders: plural endings, one-decimal numbers, formats known only at run
 * time, and coordinates printed with six decimals.
 */
#include "foundation/text/text_format.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(TextFormat, Plural)
{
    // Zero takes the ending as in "0 minutes", while 1 and the negative count take none.
    EXPECT_EQ(gf_plural(0), "s");
    EXPECT_EQ(gf_plural(1), "");
    EXPECT_EQ(gf_plural(2), "s");
    EXPECT_EQ(gf_plural(-3), "");
}

TEST(TextFormat, DecimalShowsAFractionOnlyWhenThereIsOne)
{
    EXPECT_EQ(gf_formatDecimal(24.0f), "24");
    EXPECT_EQ(gf_formatDecimal(0.5f), "0.5");
    EXPECT_EQ(gf_formatDecimal(2.5f), "2.5");
    EXPECT_EQ(gf_formatDecimal(-3.0f), "-3");
    EXPECT_EQ(gf_formatDecimal(2.25f), "2.2");  // one decimal, rounded to even
    EXPECT_EQ(gf_formatDecimal(std::numeric_limits<float>::quiet_NaN()), "NAN");
}

TEST(TextFormat, DoubleFillsARunTimeFormat)
{
    EXPECT_EQ(gf_formatDouble("true heading:{:.2F}", 123.456), "true heading:123.46");
    // The format is parsed during the call, so an unknown type letter surfaces as an exception.
    EXPECT_THROW(gf_formatDouble("broken {:.2Q}", 1.0), fmt::format_error);
}

TEST(TextFormat, LatLonText)
{
    EXPECT_EQ(gf_latLonText(LatLon{52.3086, 4.7639}), "52.308600,4.763900");
    EXPECT_EQ(gf_latLonText(-33.9461, -151.1772), "-33.946100,-151.177200");
}
