/*
 * Turns a stand's numeric name parts into text.
 */
#include "airports/scan/scanned_airport.h"

#include "airports/scan/bgl_fields.h"

#include <fmt/format.h>

std::string StandName::text() const
{
    if (helipad) {
        return fmt::format("helipad{}", number);
    }
    std::string text = fmt::format("{}{}", gf_parkingNamePrefix(code), number);
    // Suffix 1 gives "a" and 3 gives "c"; 0 adds no letter.
    if (suffix > 0) {
        text += static_cast<char>('a' + (suffix - 1));
    }
    return text;
}
