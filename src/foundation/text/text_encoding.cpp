/*
 * Loads text files as UTF-8 lines, choosing the decoding from the first two bytes, and converts
 * strings between UTF-8 and UTF-16. One descriptor wrapper does the reading; whole-file loads pass
 * the complete bytes to a decoder, which fills one text buffer and then cuts it into string views.
 * Those views stay valid only while that buffer is neither changed nor destroyed, so one loader
 * hands out buffer and views together while the other copies each line into its own string.
 */
#include "foundation/text/text_encoding.h"

#include "foundation/exceptions.h"
#include "foundation/log.h"
#include "foundation/window_reports.h"
#include "platform/os/utf16.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t lf_utf8BomBytes = 3;

constexpr std::size_t lf_expectedLineBytes = 24;     // for reserving room for the lines
constexpr std::size_t lf_unknownSizeChunk = 64 * 1024;  // bytes asked per read past the known size

// The file's UTF-16 code units: the mark picks the byte order (big-endian
// without one) and is not part of the text.
std::u16string lf_decodeUtf16(const std::string& bytes, const fs::path& path)
{
    std::size_t at = 0;
    bool littleEndian = false;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        littleEndian = true;
        at = 2;
    } else if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFE &&
               static_cast<unsigned char>(bytes[1]) == 0xFF) {
        at = 2;
    }
    // The subtraction cannot wrap, since at is 2 only when at least two bytes exist.
    if ((bytes.size() - at) % 2 != 0) {
        gf_logLine(fmt::format("odd byte count in UTF-16 file {}, last byte ignored", path.string()));
    }
    std::u16string units;
    units.reserve((bytes.size() - at) / 2);
    // Testing at + 1 leaves an odd last byte unread. The bytes FF FE 41 00 start at 2 and give
    // 0x41 | (0x00 << 8), the single unit 'A'.
    for (; at + 1 < bytes.size(); at += 2) {
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        units += littleEndian ? static_cast<char16_t>(first | (second << 8))
                              : static_cast<char16_t>((first << 8) | second);
    }
    return units;
}

// Every line of 8-bit text as a view: cut at LF, a CR before the LF (or at
// the end) dropped.
void lf_splitLines(std::string_view text, std::vector<std::string_view>& lines)
{
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end) {
        // memchr works on a length, so zero bytes inside the text don't end the search. A final LF
        // opens no further line: "a\n" gives one line, "a\n\n" gives "a" and an empty one, and
        // empty text gives none.
        const char* stop = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
        const char* const next = stop == nullptr ? end : stop + 1;
        if (stop == nullptr) {
            stop = end;
        }
        // The stop > at test keeps stop[-1] from reaching before the current line when that line
        // is empty.
        if (stop > at && stop[-1] == '\r') {
            --stop;
        }
        lines.emplace_back(at, static_cast<std::size_t>(stop - at));
        at = next;
    }
}

// The file's bytes as UTF-8 text and its lines (views into text, taken once
// text is complete). UTF-16 is converted line by line; a line that cannot be
// converted stops the decoding with false after the status text, the lines
// before it kept.
bool lf_decode(int encoding, std::string bytes, const fs::path& path, std::string& text,
               std::vector<std::string_view>& lines)
{
    if (encoding != textenc::utf16Le && encoding != textenc::utf16Be) {
        text = std::move(bytes);
        // An estimate that only saves reallocations: 2400 bytes reserve 101 entries, and longer
        // lists still grow.
        lines.reserve(text.size() / lf_expectedLineBytes + 1);
        lf_splitLines(text, lines);
        if (encoding == textenc::utf8Bom && !lines.empty()) {
            // Only the view skips the mark; text keeps it. The min covers a first line shorter
            // than the mark, where removing more than its size would be undefined.
            lines.front().remove_prefix(std::min(lf_utf8BomBytes, lines.front().size()));
        }
        return true;
    }
    const std::u16string units = lf_decodeUtf16(bytes, path);
    text.reserve(units.size());
    // Offsets rather than views, because appending to text may reallocate it and leave earlier
    // views dangling. No separators are stored: "ab\r\nc" becomes the text "abc" with ends 2 and
    // 3.
    std::vector<std::size_t> ends;  // of each converted line in text
    bool converted = true;
    std::size_t start = 0;
    while (start < units.size()) {
        std::size_t end = units.find(u'\n', start);
        if (end == std::u16string::npos) {
            end = units.size();
        }
        std::u16string_view line(units.data() + start, end - start);
        if (!line.empty() && line.back() == u'\r') {
            line.remove_suffix(1);
        }
        try {
            // The conversion finishes before the append, so a line that throws adds nothing to
            // text and ends still matches it.
            text += gf_utf16ToUtf8(line);
        } catch (const win32::Utf8ConversionException& e) {
            gf_reportStatus(fmt::format("conversion from error from utf16 to utf8, code: {}", e.errorCode), true);
            converted = false;
            break;
        } catch (const std::overflow_error& e) {
            gf_reportStatus(std::string("conversion from error from utf16 to utf8: ") + e.what(), true);
            converted = false;
            break;
        }
        ends.push_back(text.size());
        start = end + 1;
    }
    lines.reserve(ends.size());
    std::size_t begin = 0;
    for (const std::size_t end : ends) {
        lines.emplace_back(text.data() + begin, end - begin);
        begin = end;
    }
    return converted;
}

int lf_encodingOfHead(std::string_view bytes)
{
    if (bytes.size() < 2) {
        return textenc::plain;
    }
    // Plain char may be signed, in which case 0xFF would compare as -1 and never equal the mark.
    const auto first = static_cast<unsigned char>(bytes[0]);
    const auto second = static_cast<unsigned char>(bytes[1]);
    if (first == 0xFF && second == 0xFE) {
        return textenc::utf16Le;
    }
    if (first == 0xFE && second == 0xFF) {
        return textenc::utf16Be;
    }
    if (first == 0xEF && second == 0xBB) {
        return textenc::utf8Bom;
    }
    return textenc::plain;
}

// A file descriptor closed on every way out.
class ReadFile {
public:
    explicit ReadFile(const fs::path& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)), error_(errno) {}
    ~ReadFile()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    ReadFile(const ReadFile&) = delete;
    ReadFile& operator=(const ReadFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int openError() const { return error_; }

    // Up to count bytes into buffer; false on a read error.
    bool read(char* buffer, std::size_t count, std::size_t& got)
    {
        got = 0;
        while (got < count) {
            // A read may deliver less than asked, so the loop continues until count is reached or
            // 0 signals the end. got stays correct on failure too, counting what arrived before
            // it.
            const ssize_t n = ::read(fd_, buffer + got, count - got);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                return false;
            }
            if (n == 0) {
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        return true;
    }

    // Every byte; one read call for a regular file that does not grow meanwhile.
    bool readAll(std::string& bytes)
    {
        struct stat status {};
        // A failed fstat or a reported size of 0 doesn't prove the file empty, as with pipes or
        // /proc entries, so reading then goes by chunks.
        std::size_t expected = ::fstat(fd_, &status) == 0 && status.st_size > 0
                                   ? static_cast<std::size_t>(status.st_size)
                                   : lf_unknownSizeChunk;
        while (true) {
            const std::size_t have = bytes.size();
            // One byte more than expected, so that a short read tells the end.
            bytes.resize(have + expected + 1);
            std::size_t got = 0;
            if (!read(bytes.data() + have, expected + 1, got)) {
                bytes.resize(have);
                return false;
            }
            bytes.resize(have + got);
            // A 100-byte file is asked for 101 bytes and yields 100, which ends the loop. Had it
            // grown, all 101 would arrive and reading would go on in chunks, appended after what
            // is already there.
            if (got <= expected) {
                return true;
            }
            expected = lf_unknownSizeChunk;
        }
    }

private:
    // Must stay declared before error_: members are initialised in declaration order, and error_
    // has to take errno after open has run. Its value means something only when fd_ is negative.
    int fd_;
    int error_;
};

void lf_logCannotOpen(const fs::path& path, int error)
{
    gf_logLine(fmt::format("cannot open file {} for character encoding, err: {}", path.string(), error));
}

}  // namespace

int gf_detectEncoding(const fs::path& path)
{
    ReadFile file(path);
    if (!file.isOpen()) {
        lf_logCannotOpen(path, file.openError());
        return textenc::cannotOpen;
    }
    // Two bytes are enough, as lf_encodingOfHead looks at no more. A shorter file counts as plain.
    char head[2] = {0, 0};
    std::size_t got = 0;
    file.read(head, sizeof head, got);
    return lf_encodingOfHead(std::string_view(head, got));
}

// Appends to lines without clearing them. False covers a failed open, a failed read and a failed
// conversion; in the last case the lines before the bad one are still added. Unlike
// gf_readTextFile, it doesn't log a failed open.
bool gf_readTextLines(int encoding, const fs::path& path, std::vector<std::string>& lines)
{
    ReadFile file(path);
    std::string bytes;
    if (!file.isOpen() || !file.readAll(bytes)) {
        return false;
    }
    std::string text;
    std::vector<std::string_view> views;
    const bool decoded = lf_decode(encoding, std::move(bytes), path, text, views);
    // Copies the views into strings, since text is destroyed on return.
    lines.insert(lines.end(), views.begin(), views.end());
    return decoded;
}

bool gf_readTextFile(const fs::path& path, TextLines& out)
{
    out.text.clear();
    out.lines.clear();
    ReadFile file(path);
    if (!file.isOpen()) {
        lf_logCannotOpen(path, file.openError());
        out.encoding = textenc::cannotOpen;
        return false;
    }
    std::string bytes;
    const bool read = file.readAll(bytes);
    // Has to come before bytes is moved away below. It also runs after a failed read, so encoding
    // then reflects the bytes that did arrive, while text and lines stay empty.
    out.encoding = lf_encodingOfHead(bytes);
    return read && lf_decode(out.encoding, std::move(bytes), path, out.text, out.lines);
}

std::u16string gf_utf8ToUtf16(std::string_view utf8)
{
    if (utf8.empty()) {
        return {};
    }
    return os::utf8ToUtf16(utf8);
}

// lf_decode calls this for each line, so blank lines take the early return and never reach the
// converter.
std::string gf_utf16ToUtf8(std::u16string_view utf16)
{
    if (utf16.empty()) {
        return {};
    }
    return os::utf16ToUtf8(utf16);
}
