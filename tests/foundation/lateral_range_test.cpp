/*
 * Setting the lateral range clamps it to 2 to 100 and updates the setting, the range in miles and
 * the request radius together.
 */
#include "foundation/settings/lateral_range.h"
#include "foundation/settings/settings_catalogue.h"

#include <gtest/gtest.h>

TEST(LateralRangeTest, RangeAndRadiusFollowTheClampedValue)
{
    struct Case {
        std::int32_t given;
        std::int32_t range;
        std::int32_t radiusM;
    };
    // Ranges also come from airport files: 500 or -10 must not reach the radius.
    const Case cases[] = {{40, 40, 84080}, {100, 100, 195200}, {2, 2, 13704}, {500, 100, 195200}, {-10, 2, 13704}};
    // The radius is the clamped range times 1852 plus 10000 metres: 40 gives 74080 + 10000 =
    // 84080.
    for (const Case& c : cases) {
        gf_setLateralRange(c.given);
        EXPECT_EQ(g_parLateralRange.value, c.range) << c.given;
        EXPECT_EQ(g_lateralRangeNm, static_cast<double>(c.range)) << c.given;
        EXPECT_EQ(g_requestRadiusM, c.radiusM) << c.given;
    }
}
