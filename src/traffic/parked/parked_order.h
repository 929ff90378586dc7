#pragma once
// The parked traffic a parking plan gets: ages, the MAX_FIT rule, youngest
// first, one record per stand and per callsign (main-loop thread).

#include "traffic/records/rt_parked_record.h"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr std::int64_t g_secondsPerHalfHour = 1800;
inline constexpr std::int64_t g_maxParkedAgeHalfHours = 47;  // a day; older records are dropped

// The stands no parked record may be listed on: the user's reserved stand and
// the stand the user's aircraft stands on (empty texts when none).
struct ParkedStandsToSkip {
    std::string reserved;
    std::string user;
};

// Half hours from the observation's half hour to now's, on the whole time line
// (a record seen a day ago at this half hour is 48 old, not 0); an observation
// after now counts as 0.
std::int64_t gf_parkedAgeHalfHours(std::int64_t observedUnix, std::int64_t nowUnix);

// Removes every record whose age is above maxFit half hours, keeping the order.
void lf_dropParkedOlderThanMaxFit(std::vector<RtParkedRecord>& records, std::int64_t maxFit);
// The records in order without later ones on a stand already kept (two empty
// names are one stand) or with a non-empty callsign already kept. deduped
// tells whether one was skipped.
std::vector<RtParkedRecord> lf_dedupParked(const std::vector<RtParkedRecord>& records, bool* deduped = nullptr);

// The decoded records as the plan takes them: records on a stand to skip are
// left out; slot := the age at nowUnix; older than a day dropped, older than
// MAX_FIT dropped unless RT_PARKTRAFFIC_ONLY is set; sorted by age (stable);
// de-duplicated.
std::vector<RtParkedRecord> gf_orderParkedTraffic(std::vector<RtParkedRecord> decoded, std::int64_t nowUnix,
                                                  const ParkedStandsToSkip& skip);
