/*
 * Parses numbers with std::from_chars, which ignores the locale. gf_leadingDouble first strips
 * what from_chars does not take (white space, a plus sign, a 0x prefix), parses the rest without
 * its sign and puts the sign back last; a result out of range goes through lf_outOfRange.
 * gf_parseInt32 instead demands that the whole text is the number.
 */
#include "foundation/text/number_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace {

bool lf_isSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool lf_isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A value from_chars found out of range: too large, or too small to show.
double lf_outOfRange(std::string_view number, bool hex)
{
    // from_chars leaves its result untouched when out of range, so it does not tell too large from
    // too small. Where long double is wider than double, 1e400 fits here and becomes infinity in
    // the cast.
    long double wide = 0;
    const auto format = hex ? std::chars_format::hex : std::chars_format::general;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), wide, format);
    if (ec == std::errc()) {
        return static_cast<double>(wide);
    }
    const std::size_t exponent = number.find_first_of(hex ? "pP" : "eE", 0);
    if (exponent != std::string_view::npos) {
        // The exponent's sign decides: 1e-5000 gives 0, 1e5000 gives HUGE_VAL.
        const bool negativeExponent = exponent + 1 < number.size() && number[exponent + 1] == '-';
        return negativeExponent ? 0.0 : HUGE_VAL;
    }
    // No exponent: only a long run of integer digits can overflow.
    return number.find_first_not_of("0.") < number.find('.') ? HUGE_VAL : 0.0;
}

}  // namespace

double gf_leadingDouble(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && lf_isSpace(text[at])) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    std::string_view rest = text.substr(at);
    bool hex = false;
    // The prefix counts only with a hex digit after it, possibly behind a point; of "0xg" just the
    // 0 is read.
    if (rest.size() > 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X') &&
        (lf_isHexDigit(rest[2]) || (rest[2] == '.' && rest.size() > 3 && lf_isHexDigit(rest[3])))) {
        hex = true;
        rest.remove_prefix(2);
    }
    // from_chars takes no '+' and no second sign; a sign here means no number.
    if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
        return 0.0;
    }
    double value = 0;
    const auto format = hex ? std::chars_format::hex : std::chars_format::general;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value, format);
    if (ec == std::errc::invalid_argument) {
        return 0.0;
    }
    if (ec == std::errc::result_out_of_range) {
        value = lf_outOfRange(rest.substr(0, static_cast<std::size_t>(end - rest.data())), hex);
    }
    return negative ? -value : value;
}

std::optional<std::int32_t> gf_parseInt32(std::string_view text)
{
    std::int32_t value = 0;
    // Takes no '+' and no white space: "+5", " 5", "5x" and "" all give nullopt.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}
