#pragma once
// What the weather reader takes from the service's two replies, apart from
// the requests that fetch them, so a reply is handled the same whichever way
// it arrived.

#include <cstdint>
#include <string>

enum class WeatherStep { goOn, endLoop };

// A nearest-station reply (not empty). True when it named a station, which
// becomes the weather client's nearest station; a reply of status 200 without
// one clears it. Any other status is stored in status (406 and 500 are logged).
// A reply that is no JSON, or whose "data" is neither an array nor null,
// raises the JSON library's error, which the reader logs.
bool gf_takeNearestMetarReply(const std::string& text, std::int32_t& status);

// A weather reply (not empty). Status 200 takes wrrl and the QNH; 406 and 500
// are logged and the reader goes on; any other status (also none) is stored in
// status and ends the reader's loop. A reply that is no JSON raises.
WeatherStep gf_takeWeatherReply(const std::string& text, std::int32_t& status);
