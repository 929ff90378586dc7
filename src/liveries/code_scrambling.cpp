#include "liveries/code_scrambling.h"

#include "foundation/log.h"

#include <fmt/format.h>

#include <array>
#include <stdexcept>

namespace {

constexpr int lf_symbolCount = 36;
constexpr std::array<int, 8> lf_typeKey = {17, 4, 29, 11, 23, 2, 31, 8};
constexpr std::array<int, 8> lf_regcodeKey = {9, 27, 14, 3, 33, 20, 6, 25};
constexpr std::array<int, 3> lf_airlineKey = {13, 30, 7};
constexpr std::size_t lf_plainAirlineWidth = 3;
constexpr std::size_t lf_storedAirlineWidth = 6;

// Symbol index 0..35, or -1 for a byte that is stored as it is.
int lf_symbolIndex(char c)
{
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= '0' && c <= '9') {
        return 26 + (c - '0');
    }
    return -1;
}

char lf_symbol(int index)
{
    return index < 26 ? static_cast<char>('A' + index) : static_cast<char>('0' + (index - 26));
}

// Rotates a symbol by a signed amount; other bytes pass unchanged.
char lf_rotate(char c, int by)
{
    const int index = lf_symbolIndex(c);
    if (index < 0) {
        return c;
    }
    return lf_symbol(((index + by) % lf_symbolCount + lf_symbolCount) % lf_symbolCount);
}

int lf_positionShift(const std::array<int, 8>& key, std::size_t width, std::size_t position)
{
    return static_cast<int>((static_cast<std::size_t>(key[position % key.size()]) + 5 * width + 3 * position) %
                            lf_symbolCount);
}

// Scrambles (direction +1) or unscrambles (-1) the first `count` bytes of
// `text` as a `width`-wide code, in the two chained passes of the header:
// forward, each symbol shifted by its position's key plus a sum over the plain
// symbols before it; then backward, shifted by a sum over the symbols after it.
std::string lf_rotateCode(std::string_view text, std::size_t count, std::size_t width,
                          const std::array<int, 8>& key, int direction)
{
    std::string code(text.substr(0, count));
    const auto forward = [&](bool scramble) {
        int sum = 0;
        for (std::size_t i = 0; i < code.size(); ++i) {
            if (lf_symbolIndex(code[i]) < 0) {
                continue;
            }
            const int shift = lf_positionShift(key, width, i) + sum;
            code[i] = lf_rotate(code[i], scramble ? shift : -shift);
            sum = (sum + 7 * lf_symbolIndex(scramble ? text[i] : code[i]) + 1) % lf_symbolCount;
        }
    };
    const auto backward = [&](bool scramble) {
        int sum = 0;
        for (std::size_t i = code.size(); i-- > 0;) {
            if (lf_symbolIndex(code[i]) < 0) {
                continue;
            }
            const char before = code[i];
            code[i] = lf_rotate(code[i], scramble ? sum : -sum);
            sum = (sum + 5 * lf_symbolIndex(scramble ? before : code[i]) + 3) % lf_symbolCount;
        }
    };
    if (direction > 0) {
        forward(true);
        backward(true);
    } else {
        backward(false);
        forward(false);
    }
    return code;
}

// The salt of the i-th airline letter: any symbol works; this one spreads well.
char lf_airlineSalt(std::string_view plain, std::size_t i)
{
    int sum = 0;
    for (const char c : plain) {
        sum += static_cast<unsigned char>(c);
    }
    return lf_symbol((sum * 7 + static_cast<int>(i) * 11 + 5) % lf_symbolCount);
}

}  // namespace

std::string gf_decryptType(std::string_view stored)
{
    const std::size_t width = stored.size();
    if (width >= 2 && width <= 4) {
        return lf_rotateCode(stored, width, width, lf_typeKey, -1);
    }
    // Other widths are read as a two-character code; a single character has no second one.
    return lf_rotateCode(stored, std::min<std::size_t>(width, 2), 2, lf_typeKey, -1);
}

std::string gf_decryptAirline(std::string_view stored)
{
    if (stored.empty()) {
        return {};
    }
    if (stored.size() == lf_plainAirlineWidth) {
        gf_logWarning(fmt::format("Unencrypted airline {} in decrypt airl?", stored));
        return std::string(stored);
    }
    if (stored.size() != lf_storedAirlineWidth) {
        throw std::runtime_error(fmt::format("decrypt airl \"{}\" error", stored));
    }
    std::string plain(lf_plainAirlineWidth, ' ');
    for (std::size_t i = 0; i < lf_plainAirlineWidth; ++i) {
        const int salt = lf_symbolIndex(stored[2 * i]);
        plain[i] = lf_rotate(stored[2 * i + 1], -((salt < 0 ? 0 : salt) + lf_airlineKey[i]));
    }
    return plain;
}

std::string gf_decryptRegcode(std::string_view stored)
{
    return lf_rotateCode(stored, stored.size(), stored.size(), lf_regcodeKey, -1);
}

std::string gf_encryptType(std::string_view plain)
{
    if (plain.size() < 2 || plain.size() > 4) {
        throw std::invalid_argument(fmt::format("type code \"{}\" must have 2 to 4 characters", plain));
    }
    return lf_rotateCode(plain, plain.size(), plain.size(), lf_typeKey, +1);
}

std::string gf_encryptAirline(std::string_view plain)
{
    if (plain.size() != lf_plainAirlineWidth) {
        throw std::invalid_argument(fmt::format("airline code \"{}\" must have 3 characters", plain));
    }
    std::string stored;
    stored.reserve(lf_storedAirlineWidth);
    for (std::size_t i = 0; i < lf_plainAirlineWidth; ++i) {
        const char salt = lf_airlineSalt(plain, i);
        stored += salt;
        stored += lf_rotate(plain[i], lf_symbolIndex(salt) + lf_airlineKey[i]);
    }
    return stored;
}

std::string gf_encryptRegcode(std::string_view plain)
{
    return lf_rotateCode(plain, plain.size(), plain.size(), lf_regcodeKey, +1);
}
