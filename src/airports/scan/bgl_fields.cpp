/*
 * Turns packed scenery fields into text and feet, keeping no state between calls. Unusable input
 * shows in the result: a cleared valid flag, an empty prefix or an elevation of 0, which can
 * therefore also mean sea level.
 */
#include "airports/scan/bgl_fields.h"

#include <array>
#include <cmath>

namespace {

constexpr std::uint32_t lf_identifierBase = 38;
constexpr std::size_t lf_identifierLength = 4;
constexpr double lf_feetPerMetre = 3.2808399;

char lf_identifierChar(std::uint32_t digit)
{
    if (digit >= 2 && digit <= 11) {
        return static_cast<char>('0' + (digit - 2));
    }
    return static_cast<char>(digit + 53);  // 12..37 give 'A'..'Z'; 1 gives '6'
}

}  // namespace

std::string gf_decodeIdentifierOrRegionCode(std::uint32_t raw, bool& valid)
{
    std::uint32_t v = raw >> 5;
    valid = false;
    // Below 38 there is a single digit, which cannot make the four characters needed.
    if (v <= 37) {
        return {};
    }
    // At most 6 base-38 digits fit in 27 bits; the text stays in the string's own buffer.
    std::array<std::uint32_t, 8> digits{};
    std::size_t count = 0;
    while (v >= lf_identifierBase) {
        // Digits come out least significant first, so the loop below reads them backwards: v =
        // 900199 gives 17, 15, 15, 16 and the text "EDDF".
        digits[count++] = v % lf_identifierBase;
        v /= lf_identifierBase;
    }
    digits[count++] = v;
    std::string text;
    bool blank = false;
    for (std::size_t i = count; i-- > 0;) {
        if (digits[i] == 0) {
            blank = true;
            text += ' ';
        } else {
            text += lf_identifierChar(digits[i]);
        }
    }
    valid = text.size() == lf_identifierLength && !blank;
    return text;
}

std::string_view gf_parkingNamePrefix(int code)
{
    static constexpr std::array<std::string_view, 12> named{"",   "r",  "p",   "np", "ep", "sep",
                                                            "sp", "swp", "wp", "nwp", "g", ""};
    static constexpr auto letters = [] {
        std::array<char, 64> chars{};
        for (int c = 0; c < 64; ++c) {
            chars[static_cast<std::size_t>(c)] = static_cast<char>(c + 53);
        }
        return chars;
    }();
    if (code < 0 || code > 63) {
        return {};
    }
    if (code < static_cast<int>(named.size())) {
        return named[static_cast<std::size_t>(code)];
    }
    // The view points into the static table, so it stays valid after the return; code 12 gives 12
    // + 53 = 65, 'A'.
    return {&letters[static_cast<std::size_t>(code)], 1};
}

int gf_bglAltitudeFt(std::int32_t elevationMm)
{
    // 100000 mm gives 328 ft; 9000000 mm gives 29528 ft, which is above the window and becomes 0.
    const double feet = std::round(static_cast<double>(elevationMm) * lf_feetPerMetre / 1000.0);
    if (feet < g_lowestFieldElevationFt || feet > g_highestFieldElevationFt) {
        return 0;
    }
    return static_cast<int>(feet);
}
