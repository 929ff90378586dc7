#pragma once
// Error codes of the airports and their parking files (the numbers are
// reserved for the airports in foundation/error_codes.h).

namespace errc {

inline constexpr int parameterMissing = 65;  // user: a required parameter of an airport parking file
inline constexpr const char* parameterMissingText = "Parameter {} not found";
inline constexpr int airportListUnreadable = 88;  // user: the text of the failure
inline constexpr int parkingPositionTwice = 94;   // user
inline constexpr const char* parkingPositionTwiceText = "Parking position {} appears more than once?";

}  // namespace errc
