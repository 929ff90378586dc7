#include "liveries/code_scrambling.h"

#include "foundation/log.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>

namespace {

constexpr int lf_symbolCount = 36;
constexpr std::array<int, 8> lf_typeKey = {17, 4, 29, 11, 23, 2, 31, 8};
constexpr std::array<int, 8> lf_regcodeKey = {9, 27, 14, 3, 33, 20, 6, 25};
// Key entries are symbol indices, so a shift adds two of them without a division.
constexpr bool lf_isSymbolKey(const std::array<int, 8>& key)
{
    return std::all_of(key.begin(), key.end(), [](int k) { return k >= 0 && k < lf_symbolCount; });
}
static_assert(lf_isSymbolKey(lf_typeKey) && lf_isSymbolKey(lf_regcodeKey));
constexpr std::array<int, 3> lf_airlineKey = {13, 30, 7};
constexpr std::size_t lf_plainAirlineWidth = 3;
constexpr std::size_t lf_storedAirlineWidth = 6;

// Symbol index 0..35 of every byte, -1 for a byte that is stored as it is.
constexpr std::array<signed char, 256> lf_symbolIndices = [] {
    std::array<signed char, 256> indices{};
    indices.fill(-1);
    for (int c = 'A'; c <= 'Z'; ++c) {
        indices[static_cast<std::size_t>(c)] = static_cast<signed char>(c - 'A');
    }
    for (int c = '0'; c <= '9'; ++c) {
        indices[static_cast<std::size_t>(c)] = static_cast<signed char>(26 + (c - '0'));
    }
    return indices;
}();
constexpr std::string_view lf_symbols = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

int lf_symbolIndex(char c)
{
    return lf_symbolIndices[static_cast<unsigned char>(c)];
}

char lf_symbol(int index)
{
    return lf_symbols[static_cast<std::size_t>(index)];
}

// index + by, both 0..35, mod 36.
int lf_addSymbols(int index, int by)
{
    const int sum = index + by;
    return sum >= lf_symbolCount ? sum - lf_symbolCount : sum;
}

// The amount that undoes a rotation by `by` (0..35).
int lf_negated(int by)
{
    return by == 0 ? 0 : lf_symbolCount - by;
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

// Scrambles the `count` bytes of `code` in place as a `width`-wide code, in the
// two chained passes of the header: forward, each symbol shifted by its
// position's key plus a sum over the plain symbols before it; then backward,
// shifted by a sum over the symbols after it.
void lf_scrambleInPlace(char* code, std::size_t count, std::size_t width, const std::array<int, 8>& key)
{
    int sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const int plain = lf_symbolIndex(code[i]);
        if (plain < 0) {
            continue;
        }
        code[i] = lf_symbol(lf_addSymbols(plain, (lf_positionShift(key, width, i) + sum) % lf_symbolCount));
        sum = (sum + 7 * plain + 1) % lf_symbolCount;
    }
    sum = 0;
    for (std::size_t i = count; i-- > 0;) {
        const int forward = lf_symbolIndex(code[i]);
        if (forward < 0) {
            continue;
        }
        code[i] = lf_symbol(lf_addSymbols(forward, sum));
        sum = (sum + 5 * forward + 3) % lf_symbolCount;
    }
}

// One step of undoing a pass: the symbol that went in (the one that came out
// less the running sum) and the next sum, sum + weight * in + offset, all mod 36.
// Each step waits for the sum of the one before, so the step is one table read.
struct UndoStep {
    std::uint8_t in;
    std::uint8_t nextSum;
};
using UndoTable = std::array<UndoStep, lf_symbolCount * lf_symbolCount>;  // [sum * 36 + out]

constexpr UndoTable lf_undoTable(int weight, int offset)
{
    UndoTable table{};
    for (int sum = 0; sum < lf_symbolCount; ++sum) {
        for (int out = 0; out < lf_symbolCount; ++out) {
            const int in = (out - sum + lf_symbolCount) % lf_symbolCount;
            table[static_cast<std::size_t>(sum * lf_symbolCount + out)] = {
                static_cast<std::uint8_t>(in), static_cast<std::uint8_t>((sum + weight * in + offset) % lf_symbolCount)};
        }
    }
    return table;
}
constexpr UndoTable lf_undoBackward = lf_undoTable(5, 3);
constexpr UndoTable lf_undoForward = lf_undoTable(7, 1);

// The inverse of lf_scrambleInPlace: the passes in reverse order, each undone.
// Every data-base read runs this for each registration.
void lf_unscrambleInPlace(char* code, std::size_t count, std::size_t width, const std::array<int, 8>& key)
{
    std::size_t sum = 0;
    for (std::size_t i = count; i-- > 0;) {
        const int stored = lf_symbolIndex(code[i]);
        if (stored < 0) {
            continue;
        }
        const UndoStep step = lf_undoBackward[sum * lf_symbolCount + static_cast<std::size_t>(stored)];
        code[i] = lf_symbol(step.in);
        sum = step.nextSum;
    }
    sum = 0;
    // lf_positionShift without its divisions: (5 * width + 3 * i) mod 36 grows by 3 a position.
    int ramp = static_cast<int>((5 * width) % lf_symbolCount);
    for (std::size_t i = 0; i < count; ++i, ramp = lf_addSymbols(ramp, 3)) {
        const int forward = lf_symbolIndex(code[i]);
        if (forward < 0) {
            continue;
        }
        const int shift = lf_addSymbols(key[i % key.size()], ramp);
        const int unshifted = lf_addSymbols(forward, lf_negated(shift));
        const UndoStep step = lf_undoForward[sum * lf_symbolCount + static_cast<std::size_t>(unshifted)];
        code[i] = lf_symbol(step.in);
        sum = step.nextSum;
    }
}

std::string lf_rotateCode(std::string_view text, std::size_t count, std::size_t width,
                          const std::array<int, 8>& key, int direction)
{
    std::string code(text.substr(0, count));
    if (direction > 0) {
        lf_scrambleInPlace(code.data(), code.size(), width, key);
    } else {
        lf_unscrambleInPlace(code.data(), code.size(), width, key);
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
        const char letter = stored[2 * i + 1];
        const int index = lf_symbolIndex(letter);
        plain[i] = index < 0 ? letter
                             : lf_symbol(lf_addSymbols(
                                   index, lf_negated(((salt < 0 ? 0 : salt) + lf_airlineKey[i]) % lf_symbolCount)));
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
