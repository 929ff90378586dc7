#pragma once
// Character encodings of text files other programs wrote (aircraft.cfg files
// come as UTF-16 LE or BE, UTF-8 with a byte-order mark, or 8-bit text), and
// the strict UTF-8 <-> UTF-16 conversions.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The codes of gf_detectEncoding.
namespace textenc {
inline constexpr int plain = 0;       // no byte-order mark recognised
inline constexpr int utf16Le = 1;     // FF FE
inline constexpr int utf16Be = 2;     // FE FF
inline constexpr int utf8Bom = 3;     // EF BB (the third byte is not tested)
inline constexpr int cannotOpen = 5;  // logged with the system's error number
}  // namespace textenc

// The encoding code from the file's first two bytes.
int gf_detectEncoding(const std::filesystem::path& path);
// Appends the file's lines as UTF-8, without line ends (a CR before LF dropped).
// UTF-16 is decoded per line; a line that cannot be converted stops the reading
// with false after a status text, the lines before it staying appended. Code 3
// drops the first three bytes of the first line read. False when the file
// cannot be opened.
bool gf_readTextLines(int encoding, const std::filesystem::path& path, std::vector<std::string>& lines);

// A text file read whole: its content as UTF-8 and its lines, views into that
// content without line ends.
struct TextLines {
    int encoding = textenc::plain;  // of the file, as gf_detectEncoding gives it
    std::string text;
    std::vector<std::string_view> lines;
};
// gf_detectEncoding and gf_readTextLines in one read of the file, with the same
// rules, logs and status texts; false when the file cannot be opened (encoding
// then cannotOpen) or read, or a line cannot be converted (the lines before it
// are kept).
bool gf_readTextFile(const std::filesystem::path& path, TextLines& out);

// Strict conversions: invalid input raises win32::Utf8ConversionException
// (code 1113), an input longer than a 32-bit int std::overflow_error.
std::u16string gf_utf8ToUtf16(std::string_view utf8);
std::string gf_utf16ToUtf8(std::u16string_view utf16);
