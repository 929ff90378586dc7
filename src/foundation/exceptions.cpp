/*
 * Builds the complete message text before std::runtime_error stores it, so what() already carries
 * the code of a user or system error. The conversion error keeps its message unchanged and its
 * numbers in fields.
 */
#include "foundation/exceptions.h"

#include <fmt/format.h>

namespace zvk {

namespace {
std::string userErrorText(int code, const std::string& message)
{
    // Code 99 is the update notice, shown without its number.
    if (code == 99) {
        return message;
    }
    // The message is appended, not used as a format string, so braces in it stay literal: 48 and
    // "a {}" give "48: a {}".
    return fmt::format("{}: ", code) + message;
}
}  // namespace

UserErrorException::UserErrorException(int code, const std::string& message)
    : std::runtime_error(userErrorText(code, message))
{
}

UserErrorException::~UserErrorException() = default;

SysErrorException::SysErrorException(int code, const std::string& message)
    : std::runtime_error(fmt::format("sys error {}: ", code) + message)
{
}

SysErrorException::~SysErrorException() = default;

}  // namespace zvk

namespace win32 {

Utf8ConversionException::Utf8ConversionException(const std::string& message, int errorCode_, int conversion_)
    : std::runtime_error(message), errorCode(errorCode_), conversion(conversion_)
{
}

Utf8ConversionException::~Utf8ConversionException() = default;

}  // namespace win32

std::overflow_error gf_makeInputTooLongError()
{
    // Only builds the error; raising it is left to the caller.
    return std::overflow_error("Input string too long: size_t-length doesn't fit into int.");
}
