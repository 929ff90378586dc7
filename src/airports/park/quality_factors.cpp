/*
 * Each stand gets one score for its real options and one for its soft ones, and each kind of score
 * is averaged over the whole stand list, so stands without options pull the mean down. The mean is
 * scaled to a factor, and the two factors travel as one 64-bit value until they are unpacked and
 * turned into text.
 */
#include "airports/park/quality_factors.h"

#include "airports/files/stand_list.h"

#include <fmt/format.h>

#include <algorithm>
#include <bitset>
#include <cmath>

namespace {

// A stand's score for one group of options (real or soft), from 10000 up to
// 15900; an empty group scores 0.
constexpr std::int64_t lf_scoreBase = 10000;
constexpr std::int64_t lf_scorePerOption = 20;
// Reached at 200 options, since 200 x 20 = 4000; more options add nothing.
constexpr std::int64_t lf_optionScoreMax = 4000;
constexpr std::int64_t lf_scorePerDay = 100;
constexpr std::int64_t lf_scorePerHalfHour = 2;
constexpr std::int64_t lf_halfHoursCountedMax = 600;
// Mean score to factor: the highest score, 15900, gives 99.
constexpr double lf_factorPerScore = 0.00625;
constexpr std::int32_t lf_factorMax = 100;
// The real factor from which the soft one is not shown.
constexpr std::int32_t lf_realFactorShownAlone = 45;
constexpr std::int32_t lf_firstDay = 1;
constexpr std::int32_t lf_lastDay = 7;

std::int64_t lf_groupScore(const Stand& stand, bool soft)
{
    std::int64_t options = 0;
    std::int64_t halfHours = 0;
    // One bit per day number, so several options on the same day count that day once; bit 0 stays
    // unused.
    std::bitset<lf_lastDay + 1> days;
    for (const StandOption& o : stand.options) {
        if (o.id == 0 || o.soft != soft) {
            continue;
        }
        ++options;
        halfHours += static_cast<std::int64_t>(o.halfHours.count());
        // std::bitset::set throws for a position out of range. An option with another day still
        // counts as an option and with its half hours.
        if (o.day >= lf_firstDay && o.day <= lf_lastDay) {
            days.set(static_cast<std::size_t>(o.day));
        }
    }
    if (options == 0) {
        return 0;
    }
    // Three options on two days with 40 half hours give 60 + 10000 + 200 + 80 = 10340.
    return std::min(lf_scorePerOption * options, lf_optionScoreMax) + lf_scoreBase +
           lf_scorePerDay * static_cast<std::int64_t>(days.count()) +
           lf_scorePerHalfHour * std::min(halfHours, lf_halfHoursCountedMax);
}

// stands must not be 0. With scores 10340 and 0 the mean is 5170, and 5170 x 0.00625 = 32.3 gives
// 32.
std::int32_t lf_factor(std::int64_t scoreSum, std::size_t stands)
{
    const double mean = static_cast<double>(scoreSum) / static_cast<double>(stands);
    // std::lround rounds half away from zero.
    const long factor = std::lround(mean * lf_factorPerScore);
    return static_cast<std::int32_t>(std::clamp(factor, 0L, static_cast<long>(lf_factorMax)));
}

}  // namespace

std::int64_t gf_qualityFactorOf(const std::vector<Stand>& stands)
{
    // Disabled options count here: a list holding nothing else yields the factors 0 and 0, not
    // g_noQualityFactors. Past this check the list is not empty, which lf_factor needs for its
    // division.
    const bool anyOption = std::any_of(stands.begin(), stands.end(), [](const Stand& s) { return !s.options.empty(); });
    if (!anyOption) {
        return g_noQualityFactors;
    }
    std::int64_t realSum = 0;
    std::int64_t softSum = 0;
    for (const Stand& stand : stands) {
        realSum += lf_groupScore(stand, false);
        softSum += lf_groupScore(stand, true);
    }
    const auto real = static_cast<std::uint32_t>(lf_factor(realSum, stands.size()));
    const auto soft = static_cast<std::uint32_t>(lf_factor(softSum, stands.size()));
    // Both factors lie in 0 to 100, so the result can't equal g_noQualityFactors.
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(soft) << 32 | real);
}

std::int64_t gf_qualityFactor()
{
    return gf_qualityFactorOf(g_stands);
}

QualityFactors gf_unpackQualityFactors(std::int64_t packed)
{
    // g_noQualityFactors unpacks to -1 and -1, which gf_qualityFactorText shows as blanks.
    const auto bits = static_cast<std::uint64_t>(packed);
    return QualityFactors{static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)),
                          static_cast<std::int32_t>(static_cast<std::uint32_t>(bits >> 32))};
}

std::string gf_qualityFactorText(const QualityFactors& qf)
{
    if (qf.qfReal < 0 && qf.qfSoft < 0) {
        return "  ";
    }
    if (qf.qfReal >= lf_realFactorShownAlone) {
        return fmt::format("{:2}", qf.qfReal);
    }
    return fmt::format("{:2}/{:2}", qf.qfReal, qf.qfSoft);
}
