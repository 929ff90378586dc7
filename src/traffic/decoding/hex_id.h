#pragma once
// The hex id of a RealTraffic record: the aircraft's address written in
// hexadecimal, the key of its live record.

#include <cstdint>
#include <optional>
#include <string_view>

// At most this many hex digits: a key of 32 bits.
inline constexpr std::size_t g_hexIdMaxDigits = 8;
// Keys up to here belong to the static aircraft's serial numbers.
inline constexpr std::uint32_t g_hexIdMaxStaticKey = 10000;

// The value of the hex digits after leading blanks; reading stops at the first
// character that is no hex digit, and nothing readable gives 0. A text of more
// than 8 hex digits, or a value that does not fit the signed 32-bit key the
// aircraft records use, gives nullopt.
std::optional<std::uint32_t> gf_parseHexId(std::string_view text);

// A key a live record may carry: readable, above 10000 and within the key's type.
bool gf_isLiveHexId(const std::optional<std::uint32_t>& hexid);
