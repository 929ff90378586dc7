#pragma once
// The program's own exception classes. Failures travel as exceptions; the two
// zvk classes carry a numeric code inside their message text.

#include <stdexcept>
#include <string>

namespace zvk {

// A condition the user must act on (wrong folder, missing licence, ...).
// Message: "<code>: <text>", or the text alone for code 99.
class UserErrorException : public std::runtime_error {
public:
    UserErrorException(int code, const std::string& message);
    ~UserErrorException() override;
};

// An internal failure. Message: "sys error <code>: <text>".
class SysErrorException : public std::runtime_error {
public:
    SysErrorException(int code, const std::string& message);
    ~SysErrorException() override;
};

}  // namespace zvk

namespace win32 {

// A failed UTF-8/UTF-16 conversion. errorCode is the platform layer's error
// number (1113: input without a valid translation); conversion is the
// direction: 0 UTF-8 to UTF-16, 1 UTF-16 to UTF-8.
class Utf8ConversionException : public std::runtime_error {
public:
    static constexpr int fromUtf8 = 0;
    static constexpr int fromUtf16 = 1;

    Utf8ConversionException(const std::string& message, int errorCode, int conversion);
    ~Utf8ConversionException() override;

    int errorCode;
    int conversion;
};

}  // namespace win32

// The overflow error of a conversion whose input length does not fit a 32-bit int.
std::overflow_error gf_makeInputTooLongError();
