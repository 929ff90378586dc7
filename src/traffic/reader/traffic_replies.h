#pragma once
// What the traffic reader takes from the service's replies to the history
// request and to a live poll, apart from the requests that fetch them, so a
// reply is handled the same whichever way it arrived.

#include <cstdint>
#include <string>

// A history reply (not empty). Status 200 takes rrl, starts the collection of
// ids and decodes the five snapshots, the oldest first, each handed over with
// its slot's delay; decoding is set once the decoding begins and the result is
// true when it ran through. Any other status is stored in status (406 logged).
// A reply that is no JSON, or whose "data" is no object, raises the JSON
// library's error, which the reader logs.
bool gf_takeHistoryTrafficReply(const std::string& text, std::int32_t& status, bool& decoding);

// A live poll's reply (not empty). Status 200 takes rrl and decodes the
// records, handed over with the live delay; 406 is logged; both return true
// (the polls go on). Any other status (also none) is stored in status and
// returns false, which ends the reader's loop. A reply that is no JSON raises.
bool gf_takeLiveTrafficReply(const std::string& text, std::int32_t& status);
