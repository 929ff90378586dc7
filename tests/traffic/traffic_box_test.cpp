/*
 * Checks the box of latitudes and longitudes around the user from which live traffic is asked.
 * Each test places the user in g_userSnapshot, calls gf_updateTrafficBox and reads the box, its
 * centre and its range back from g_rtTrafficClient. These are globals, so the fixture resets the
 * client and sets a range of 40 nm before each test.
 */
#include "foundation/settings/lateral_range.h"
#include "simlink/user/user_aircraft.h"
#include "traffic/reader/traffic_box.h"
#include "traffic/realtraffic/rt_client.h"

#include <gtest/gtest.h>

namespace {

class TrafficBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gf_resetRtTraffic();
        gf_setLateralRange(40);
    }
    static void userAt(double lat, double lon)
    {
        g_userSnapshot.latitude = lat;
        g_userSnapshot.longitude = lon;
    }
    // Returns a copy, so a box kept by a test does not change with the next update.
    static RtBox box() { return g_rtTrafficClient.liveBox; }
};

void lf_expectBox(const RtBox& b, double top, double bottom, double left, double right)
{
    EXPECT_NEAR(b.top, top, 1e-9);
    EXPECT_NEAR(b.bottom, bottom, 1e-9);
    EXPECT_NEAR(b.left, left, 1e-9);
    EXPECT_NEAR(b.right, right, 1e-9);
}

}  // namespace

TEST_F(TrafficBoxTest, TheBoxAroundTheUserByCase)
{
    struct Case {
        const char* name;
        double lat;
        double lon;
        double top, bottom, left, right;
    };
    // 40 nm is 40 * 1.852 / 111.2 = 0.666 degree of latitude; in longitude it grows towards the
    // poles. At 179.9 east the right edge would be 180.577 and is cut to 180. At 89.8 north the
    // top would be 90.466, so it stops at 90.
    const Case cases[] = {
        {"Schiphol, 40 nm", 52.3086, 4.7639, 52.97478705035971, 51.64241294964029, 3.673603532939832,
         5.8541964670601665},
        // Across the 180th meridian the box is cut at it on the user's side, never inverted.
        {"east of the meridian's west side", 10, 179.9, 10.666187050359712, 9.333812949640288, 179.2230498752112,
         180},
        {"west of the meridian's east side", 10, -179.9, 10.666187050359712, 9.333812949640288, -180,
         -179.2230498752112},
        // A band that reaches a pole takes every longitude.
        {"near the north pole", 89.8, 30, 90, 89.133812949640288, -180, 180},
        {"near the south pole", -89.5, -100, -88.83381294964028, -90, -180, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        userAt(c.lat, c.lon);
        gf_updateTrafficBox();
        lf_expectBox(box(), c.top, c.bottom, c.left, c.right);
        EXPECT_LE(box().left, box().right);
        EXPECT_EQ(g_rtTrafficClient.boxCentre.lat, c.lat);
        EXPECT_EQ(g_rtTrafficClient.boxRange, 40);
    }
}

TEST_F(TrafficBoxTest, OnlyAMoveOrARangeChangeRecomputesIt)
{
    const RtBox initial = box();
    userAt(0.0005, 0.01);  // not placed by the simulator yet
    gf_updateTrafficBox();
    lf_expectBox(box(), initial.top, initial.bottom, initial.left, initial.right);
    EXPECT_EQ(g_rtTrafficClient.boxRange, -1);

    userAt(52.3086, 4.7639);
    gf_updateTrafficBox();
    const RtBox first = box();
    // Both coordinates move, yet neither by enough, so the old centre stays.
    userAt(52.3086 + 0.00014, 4.7639 - 0.00014);  // less than 0.00015 degree
    gf_updateTrafficBox();
    lf_expectBox(box(), first.top, first.bottom, first.left, first.right);

    gf_setLateralRange(20);  // the range alone
    gf_updateTrafficBox();
    // The range change also takes over the small move ignored before, so the centre is now 52.3086
    // + 0.00014.
    EXPECT_NEAR(box().top, 52.3086 + 0.00014 + 20 * 1.852 / 111.2, 1e-9);
    EXPECT_EQ(g_rtTrafficClient.boxRange, 20);

    // Longitude changes by only 0.00014, so the latitude alone triggers this update.
    userAt(52.3086 + 0.00030, 4.7639);  // a move of 0.00016 degree from the last centre
    gf_updateTrafficBox();
    EXPECT_NEAR(box().top, 52.3086 + 0.00030 + 20 * 1.852 / 111.2, 1e-9);
}
