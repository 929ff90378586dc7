#pragma once
// Decoding and filtering of one live RealTraffic record into an RtLiveRecord:
// RtTrafficClient::processLine and its steps (declared with the client). Only
// real aircraft with a usable position inside the range, a usable ground speed,
// an identity, a plausible altitude and, on the ground, near the park airport
// pass.
//
// The array of one aircraft, by index: 0 hex id, 1 latitude, 2 longitude,
// 3 track, 4 altitude (ft), 5 ground speed (kt), 7 "F" refuses a record without
// registration, 8 type, 9 registration, 10 data time (Unix s), 11 origin,
// 12 destination, 13 callsign, 15 vertical rate (fpm), 17 data source,
// 18 second altitude, 20 indicated airspeed (-1: none), 23 roll (deg),
// 25 true heading (deg), 28 ADS-B emitter category.

#include <cstddef>
#include <string>
#include <string_view>

namespace liveidx {
inline constexpr std::size_t hexid = 0;
inline constexpr std::size_t lat = 1;
inline constexpr std::size_t lon = 2;
inline constexpr std::size_t track = 3;
inline constexpr std::size_t altitude = 4;
inline constexpr std::size_t groundSpeed = 5;
inline constexpr std::size_t noRegistrationMark = 7;
inline constexpr std::size_t type = 8;
inline constexpr std::size_t registration = 9;
inline constexpr std::size_t dataTime = 10;
inline constexpr std::size_t origin = 11;
inline constexpr std::size_t destination = 12;
inline constexpr std::size_t callsign = 13;
inline constexpr std::size_t verticalRate = 15;
inline constexpr std::size_t source = 17;
inline constexpr std::size_t altitudeFallback = 18;
inline constexpr std::size_t ias = 20;
inline constexpr std::size_t roll = 23;
inline constexpr std::size_t trueHeading = 25;
inline constexpr std::size_t emitterCategory = 28;
inline constexpr std::size_t count = 29;  // entries a record needs to carry every one of these
}  // namespace liveidx

// The BLOCK_CALLSIGN value of the last blocked notice (traffic reader thread).
extern std::string g_reportedBlockedCallsign;

// False for ground vehicles, obstacles, balloons, gliders and the like: an
// emitter category B1, B2, B4, C1 or C2, or (with a category) a type longer
// than 4 characters or one of GRND, GLID, SERV, BALL, PARA, SHIP.
bool lf_isRealAircraft(std::string_view emitterCategory, std::string_view type);

// The indicated airspeed assumed when the record carries none, by altitude (ft).
double gf_defaultIasKt(double altitudeFt);
