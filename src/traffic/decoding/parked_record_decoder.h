#pragma once
// Decoding and filtering of one parked RealTraffic record into an
// RtParkedRecord: RtTrafficClient::processLine(key), declared with the client.
// Records of unknown types, of classes switched off, without a stand name or
// with an impossible position are not listed.
//
// The array of one parked aircraft, by index: 0 latitude, 1 longitude, 2 stand,
// 3 type, 4 registration, 5 observation time (Unix s), 6 callsign.

#include <cstddef>
#include <string>

namespace parkedidx {
inline constexpr std::size_t lat = 0;
inline constexpr std::size_t lon = 1;
inline constexpr std::size_t stand = 2;
inline constexpr std::size_t type = 3;
inline constexpr std::size_t registration = 4;
inline constexpr std::size_t observed = 5;
inline constexpr std::size_t callsign = 6;
}  // namespace parkedidx

// The type a parked record's type designator stands for: A380, B767, B747 and
// B757 become A388, B763, B744 and B752; other texts are kept.
void gf_substituteParkedType(std::string& type);
// The callsign of a parked record: empty for "null", one with an at sign or
// "00000", or one longer than 8 characters; otherwise without one leading ".".
void gf_cleanParkedCallsign(std::string& callsign);
// Whether an aircraft of this category may be listed with the current settings.
bool gf_parkedCategoryAllowed(int category);
