/*
 * Compares gf_wrapHeading with a plain fmod wrap on values in and around the range of one turn,
 * where a shortcut is most likely to differ.
 */
#include "traffic/motion/motion_angles.h"

#include "foundation/geo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The heading wrap takes a short way for headings within a turn of the range;
// every input must come out as fmod's wrap gives it, in [0, 2pi).
double fmodWrap(double heading)
{
    // fmod keeps the sign of its input, so -1.0 stays negative here and needs a turn added.
    double wrapped = std::fmod(heading, 2 * g_pi);
    if (wrapped < 0) {
        wrapped += 2 * g_pi;
    }
    // A tiny negative such as -1e-300 plus a turn rounds to exactly 2pi, which lies outside the
    // range and so becomes 0.
    return wrapped >= 2 * g_pi ? 0.0 : wrapped;
}

TEST(MotionAnglesTest, HeadingWrapAgreesWithTheFullWrap)
{
    const double turn = 2 * g_pi;
    const double cases[] = {0.0,
                            -0.0,
                            1.0,
                            std::nextafter(turn, 0.0),
                            turn,
                            std::nextafter(turn, 10.0),
                            turn + 3.0,
                            std::nextafter(2 * turn, 0.0),
                            2 * turn,
                            5 * turn + 0.25,
                            -1e-300,
                            -std::numeric_limits<double>::denorm_min(),
                            -1.0,
                            -turn,
                            -turn - 0.5,
                            -7 * turn + 0.1};
    for (const double heading : cases) {
        const double wrapped = gf_wrapHeading(heading);
        // Compared exactly, without a tolerance.
        EXPECT_EQ(wrapped, fmodWrap(heading)) << "heading " << heading;
        EXPECT_GE(wrapped, 0.0) << "heading " << heading;
        EXPECT_LT(wrapped, turn) << "heading " << heading;
    }
    // Tested apart from the table, since NaN never compares equal, even to itself.
    EXPECT_TRUE(std::isnan(gf_wrapHeading(std::numeric_limits<double>::quiet_NaN())));
}

}  // namespace
