#pragma once
// Strict UTF-8 <-> UTF-16 conversion. Invalid input (bad or truncated
// sequences, overlong forms, encoded or lone surrogates, code points above
// U+10FFFF) raises win32::Utf8ConversionException with error code 1113; an input
// longer than a 32-bit int raises std::overflow_error.

#include <string>
#include <string_view>

namespace os {

inline constexpr int noUnicodeTranslation = 1113;

std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);
// True when the text is valid UTF-8 by the same rules.
bool isValidUtf8(std::string_view utf8);

}  // namespace os
