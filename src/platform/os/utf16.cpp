/*
 * Converts between UTF-8 and UTF-16 one code point at a time, refusing malformed text instead of
 * substituting characters. decodeUtf8 holds the UTF-8 rules for both utf8ToUtf16 and isValidUtf8,
 * so they agree on which sequences are valid: one throws through invalid, the other returns false.
 * utf16ToUtf8 pairs surrogates itself. The length limit applies to the two conversions only.
 */
#include "platform/os/utf16.h"

#include "foundation/exceptions.h"

#include <climits>
#include <optional>

namespace os {

namespace {
// Decodes one code point at text[i], advancing i; nullopt on invalid input.
std::optional<char32_t> decodeUtf8(std::string_view text, std::size_t& i)
{
    // char may be signed, so bytes are widened as unsigned before the comparisons with 0x80 and
    // above.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    // The lead byte's high bits give the length and its low bits start the value: 0xE2 means three
    // bytes and a start of 2. A stray continuation byte matches no branch and is refused.
    if ((b0 & 0xE0) == 0xC0) {
        length = 2, cp = b0 & 0x1F, minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3, cp = b0 & 0x0F, minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4, cp = b0 & 0x07, minimum = 0x10000;
    } else {
        return std::nullopt;
    }
    // Checked before the loop so that a truncated sequence is never read past the end.
    if (i + static_cast<std::size_t>(length) > text.size()) {
        return std::nullopt;
    }
    for (int k = 1; k < length; ++k) {
        const unsigned char b = byte(i + static_cast<std::size_t>(k));
        if ((b & 0xC0) != 0x80) {
            return std::nullopt;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    // The minimum catches overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes must
    // reach.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return std::nullopt;
    }
    i += static_cast<std::size_t>(length);
    return cp;
}

// Being noreturn, it lets callers use the decoded value after the check without an else branch.
[[noreturn]] void invalid(int conversion)
{
    throw win32::Utf8ConversionException(conversion == win32::Utf8ConversionException::fromUtf8
                                             ? "Invalid UTF-8 sequence found in input string."
                                             : "Invalid UTF-16 sequence found in input string.",
                                         noUnicodeTranslation, conversion);
}
}  // namespace

std::u16string utf8ToUtf16(std::string_view utf8)
{
    if (utf8.size() > static_cast<std::size_t>(INT_MAX)) {
        throw gf_makeInputTooLongError();
    }
    std::u16string out;
    // UTF-16 needs no more units than UTF-8 has bytes, so the loop does not reallocate.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto cp = decodeUtf8(utf8, i);
        if (!cp) {
            invalid(win32::Utf8ConversionException::fromUtf8);
        }
        if (*cp >= 0x10000) {
            // Splits the 20 bits above 0x10000 into two halves: 0x1F600 leaves 0xF600, giving
            // 0xD83D and 0xDE00.
            const char32_t v = *cp - 0x10000;
            out += static_cast<char16_t>(0xD800 + (v >> 10));
            out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
        } else {
            out += static_cast<char16_t>(*cp);
        }
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view utf16)
{
    if (utf16.size() > static_cast<std::size_t>(INT_MAX)) {
        throw gf_makeInputTooLongError();
    }
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t cp = utf16[i];
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            // The bounds test comes first, so a high surrogate at the end is refused without
            // reading beyond it.
            if (i + 1 >= utf16.size() || utf16[i + 1] < 0xDC00 || utf16[i + 1] > 0xDFFF) {
                invalid(win32::Utf8ConversionException::fromUtf16);
            }
            cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            // Skips the low surrogate just used; the loop's own increment covers the high one.
            ++i;
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            invalid(win32::Utf8ConversionException::fromUtf16);
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

bool isValidUtf8(std::string_view utf8)
{
    for (std::size_t i = 0; i < utf8.size();) {
        if (!decodeUtf8(utf8, i)) {
            return false;
        }
    }
    return true;
}

}  // namespace os
