/*
 * Turns decoded parked records into the list a parking plan uses. gf_orderParkedTraffic takes its
 * own copy, filters by stand, writes each record's age into slot and then lets the age limits, the
 * sort and the duplicate check work on it. The order matters: the limits and the sort read slot,
 * and the duplicate check keeps the first record it meets, so it must follow the sort.
 */
#include "traffic/parked/parked_order.h"

#include "foundation/settings/settings_catalogue.h"

#include <algorithm>

namespace {

std::int64_t lf_halfHourIndex(std::int64_t unixSeconds)
{
    // Floor division: a time before 1970 still falls into its own half hour.
    const std::int64_t q = unixSeconds / g_secondsPerHalfHour;
    // Division truncates toward zero: -1 / 1800 gives 0 with remainder -1, so the index becomes
    // -1.
    return unixSeconds % g_secondsPerHalfHour < 0 ? q - 1 : q;
}

}  // namespace

std::int64_t gf_parkedAgeHalfHours(std::int64_t observedUnix, std::int64_t nowUnix)
{
    return std::max<std::int64_t>(0, lf_halfHourIndex(nowUnix) - lf_halfHourIndex(observedUnix));
}

void lf_dropParkedOlderThanMaxFit(std::vector<RtParkedRecord>& records, std::int64_t maxFit)
{
    std::erase_if(records, [maxFit](const RtParkedRecord& r) { return static_cast<std::int64_t>(r.slot) > maxFit; });
}

std::vector<RtParkedRecord> lf_dedupParked(const std::vector<RtParkedRecord>& records, bool* deduped)
{
    std::vector<RtParkedRecord> kept;
    kept.reserve(records.size());
    bool skipped = false;
    for (const RtParkedRecord& r : records) {
        const bool duplicate = std::any_of(kept.begin(), kept.end(), [&r](const RtParkedRecord& k) {
            // Compares with kept records only, so a skipped record blocks nobody.
            return k.stand == r.stand || (!r.callsign.empty() && k.callsign == r.callsign);
        });
        if (duplicate) {
            skipped = true;
        } else {
            kept.push_back(r);
        }
    }
    if (deduped != nullptr) {
        *deduped = skipped;
    }
    return kept;
}

std::vector<RtParkedRecord> gf_orderParkedTraffic(std::vector<RtParkedRecord> decoded, std::int64_t nowUnix,
                                                  const ParkedStandsToSkip& skip)
{
    std::erase_if(decoded, [&skip](const RtParkedRecord& r) { return r.stand == skip.reserved || r.stand == skip.user; });
    for (RtParkedRecord& r : decoded) {
        // Capping at 48 before the narrowing cast keeps a huge age from wrapping to a small one;
        // 48 still exceeds the limit of 47.
        r.slot = static_cast<std::uint32_t>(
            std::min(gf_parkedAgeHalfHours(r.observedUnix, nowUnix), g_maxParkedAgeHalfHours + 1));
    }
    lf_dropParkedOlderThanMaxFit(decoded, g_maxParkedAgeHalfHours);
    if (!g_parRtParktrafficOnly.value) {
        lf_dropParkedOlderThanMaxFit(decoded, g_parMaxFit.value);
    }
    std::stable_sort(decoded.begin(), decoded.end(),
                     [](const RtParkedRecord& a, const RtParkedRecord& b) { return a.slot < b.slot; });
    return lf_dedupParked(decoded);
}
