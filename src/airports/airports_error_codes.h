#pragma once
// Error codes of the airport list (the numbers are reserved for the airports in
// foundation/error_codes.h).

namespace errc {

inline constexpr int airportListUnreadable = 88;  // user: the text of the failure

}  // namespace errc
