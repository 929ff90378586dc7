/*
 * Reads a hex id from text and tells whether it can key a live record. Blank or non-hex text
 * parses to 0, which gf_isLiveHexId turns down together with the static keys.
 */
#include "traffic/decoding/hex_id.h"

#include <cctype>
#include <limits>

namespace {
int lf_hexValue(unsigned char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}
}  // namespace

std::optional<std::uint32_t> gf_parseHexId(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])) != 0) {
        ++i;
    }
    std::uint64_t value = 0;
    std::size_t digits = 0;
    for (; i < text.size(); ++i) {
        const int v = lf_hexValue(static_cast<unsigned char>(text[i]));
        if (v < 0) {
            break;
        }
        // Leading zeros count as digits too. Eight digits cannot overflow the 64-bit value; the
        // range check after the loop then refuses 80000000 and accepts 7FFFFFFF.
        if (++digits > g_hexIdMaxDigits) {
            return std::nullopt;
        }
        value = value * 16 + static_cast<std::uint64_t>(v);
    }
    if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

bool gf_isLiveHexId(const std::optional<std::uint32_t>& hexid)
{
    // The text 2710 parses to 10000 and is refused; 2711 gives 10001 and passes.
    return hexid.has_value() && *hexid > g_hexIdMaxStaticKey;
}
