/*
 * Converts the half-hour list of a stand option between its text and a bit set. Reading splits at
 * the commas and sets one bit per piece, so order and duplicates do not matter; writing goes
 * through the bits in ascending order.
 */
#include "airports/files/half_hours.h"

#include "foundation/log.h"

#include <fmt/format.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The pieces between the commas; the empty rest after a last comma is no piece.
std::vector<std::string_view> lf_pieces(std::string_view text)
{
    // The pieces are views into the caller's text and hold only as long as it does.
    std::vector<std::string_view> pieces;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        // Without a further comma the rest of the text is taken. "0,1," gives two pieces, ",1"
        // gives an empty one and "1".
        pieces.push_back(text.substr(0, comma));
        if (comma == std::string_view::npos) {
            break;
        }
        text.remove_prefix(comma + 1);
    }
    return pieces;
}

}  // namespace

HalfHourSet gf_hours2bitset(std::string_view text)
{
    HalfHourSet bits;
    // The try encloses the whole loop, so one bad piece ends it: "3,x,5" leaves only bit 3 set.
    try {
        for (const std::string_view piece : lf_pieces(text)) {
            const int index = std::stoi(std::string(piece));
            // Tested while still signed; -1 cast to size_t would become a huge index.
            if (index < 0 || index >= static_cast<int>(g_halfHourBits)) {
                throw std::out_of_range(fmt::format("half hour {} outside 0..47", index));
            }
            bits.set(static_cast<std::size_t>(index));
        }
    } catch (const std::exception& e) {
        gf_logWarning(fmt::format("exception {} in lf_hours2bitset", e.what()));
    }
    return bits;
}

std::string gf_bitset2hours(const HalfHourSet& halfHours)
{
    std::string text;
    for (std::size_t i = 0; i < g_halfHourBits; ++i) {
        if (halfHours.test(i)) {
            text += std::to_string(i);
            text += ',';
        }
    }
    if (!text.empty()) {
        // Each number was written with a comma after it, so the last one is taken off.
        text.pop_back();
    }
    return text;
}
