/*
 * Checks how the options of an airport's stands are turned into two quality factors, one for real
 * and one for soft options, and how the pair is shown as text. Each stand gets a score per kind,
 * the mean over the stands is multiplied by 0.00625 and the result is rounded to a whole number.
 * Both factors travel in one 64-bit value, which the first test also checks bit by bit. The
 * helpers build stands whose options differ only in day, half hours and softness.
 */
#include "airports/park/quality_factors.h"

#include "parking_file_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Ids start at 1 because an option with id 0 is disabled and does not count. Tests that need a
// disabled option set its id back to 0 afterwards.
Stand lf_stand(std::vector<StandOption> options)
{
    std::int32_t id = 0;
    for (StandOption& o : options) {
        o.id = ++id;
    }
    return Stand("S", std::move(options), 52.3, 4.76, 0.0, 30.0, false, true, false);
}

StandOption lf_option(std::int32_t day, std::vector<int> halfHours, bool soft = false)
{
    StandOption o = ztest::option("", "KLM", "B738", day, std::move(halfHours));
    o.soft = soft;
    return o;
}

std::vector<int> lf_allHalfHours()
{
    std::vector<int> all;
    for (int h = 0; h < 48; ++h) {
        all.push_back(h);
    }
    return all;
}

// The stand that scores highest: 200 options, every day, every half hour.
Stand lf_bestStand()
{
    std::vector<StandOption> options;
    for (int i = 0; i < 200; ++i) {
        // The term 1 + i % 7 runs through the days 1 to 7 again and again, so all seven are used.
        options.push_back(lf_option(1 + i % 7, lf_allHalfHours()));
    }
    return lf_stand(std::move(options));
}

}  // namespace

TEST(QualityFactors, TheMeanScoreOfTheStandsGivesEachFactor)
{
    struct Case {
        const char* name;
        std::vector<Stand> stands;
        QualityFactors qf;
    };
    Stand disabledOnly = lf_stand({lf_option(1, {5})});
    disabledOnly.options[0].id = 0;
    Stand oneDisabled = lf_stand({lf_option(1, {5}), lf_option(2, {6})});
    oneDisabled.options[1].id = 0;
    // The pair -1, -1 means that no stand has an option, while 0, 0 means that options exist but
    // none counts. A stand without options still takes part in the mean: (10122 + 0) / 2 = 5061,
    // times 0.00625 is 31.6, so 32. Options with a day outside 1 to 7 still count as options:
    // three of them with one valid day give 10162, or 63.5 and thus 64, where a single option
    // gives 63.
    const Case cases[] = {
        {"no stands", {}, {-1, -1}},
        {"stands without options", {lf_stand({}), lf_stand({})}, {-1, -1}},
        // 10000 + 20 + 100 + 2 = 10122 x 0.00625 = 63.3
        {"one real option, one day, one half hour", {lf_stand({lf_option(1, {20})})}, {63, 0}},
        {"the same as a soft option", {lf_stand({lf_option(1, {20}, true)})}, {0, 63}},
        {"the highest score: 15900", {lf_bestStand()}, {99, 0}},
        {"a stand without options counts with 0", {lf_stand({lf_option(1, {20})}), lf_stand({})}, {32, 0}},
        {"only disabled options: scored, but with nothing", {disabledOnly}, {0, 0}},
        {"a disabled option is not counted", {oneDisabled}, {63, 0}},
        // 10000 + 60 + 2 = 10062 plus 100 per day: one day 64, three days 65.
        {"three options on one day", {lf_stand({lf_option(1, {1}), lf_option(1, {2}), lf_option(1, {3})})}, {64, 0}},
        {"three options on three days", {lf_stand({lf_option(1, {1}), lf_option(2, {2}), lf_option(3, {3})})},
         {65, 0}},
        {"days outside 1 to 7 add no day", {lf_stand({lf_option(1, {1}), lf_option(0, {2}), lf_option(9, {3})})},
         {64, 0}},
        // 10000 + 20 + 100 + 96 = 10216: 63.85
        {"every half hour of a day", {lf_stand({lf_option(4, lf_allHalfHours())})}, {64, 0}},
        {"real and soft apart", {lf_stand({lf_option(1, {20}), lf_option(1, {21}, true)})}, {63, 63}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int64_t packed = gf_qualityFactorOf(c.stands);
        const QualityFactors qf = gf_unpackQualityFactors(packed);
        EXPECT_EQ(qf.qfReal, c.qf.qfReal);
        EXPECT_EQ(qf.qfSoft, c.qf.qfSoft);
        if (c.qf.qfReal >= 0) {
            // The soft factor is in the upper 32 bits and the real one in the lower, so 63 and 0
            // pack to 63. The cast must come before the shift, since a 32-bit value cannot be
            // shifted by 32. A real factor of -1 would fill the upper half with ones, so that case
            // is compared with the constant instead.
            EXPECT_EQ(packed, static_cast<std::int64_t>(c.qf.qfSoft) << 32 | c.qf.qfReal);
        } else {
            EXPECT_EQ(packed, g_noQualityFactors);
        }
    }
}

TEST(QualityFactors, TheShownText)
{
    // From a real factor of 45 on, only that number is shown, while 44 still brings the soft one
    // along. Each number is padded to two characters, as in " 3/ 0", and a pair without any factor
    // gives two blanks.
    const std::pair<QualityFactors, std::string> cases[] = {
        {{50, 20}, "50"}, {{45, 3}, "45"}, {{30, 10}, "30/10"}, {{44, -1}, "44/-1"},
        {{-1, 5}, "-1/ 5"}, {{-1, -1}, "  "}, {{3, 0}, " 3/ 0"},
    };
    for (const auto& [qf, text] : cases) {
        EXPECT_EQ(gf_qualityFactorText(qf), text) << qf.qfReal << "/" << qf.qfSoft;
    }
}
