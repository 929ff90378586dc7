#include "foundation/text/text_encoding.h"

#include "foundation/exceptions.h"
#include "foundation/log.h"
#include "foundation/files/text_files.h"
#include "platform/os/utf16.h"
#include "shell/window/status_line.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fmt/format.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t lf_utf8BomBytes = 3;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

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
    if ((bytes.size() - at) % 2 != 0) {
        gf_logLine(fmt::format("odd byte count in UTF-16 file {}, last byte ignored", path.string()));
    }
    std::u16string units;
    units.reserve((bytes.size() - at) / 2);
    for (; at + 1 < bytes.size(); at += 2) {
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        units += littleEndian ? static_cast<char16_t>(first | (second << 8))
                              : static_cast<char16_t>((first << 8) | second);
    }
    return units;
}

bool lf_readUtf16Lines(const fs::path& path, std::vector<std::string>& lines)
{
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        return false;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::u16string units = lf_decodeUtf16(bytes, path);

    std::size_t start = 0;
    while (start < units.size()) {
        std::size_t end = units.find(u'\n', start);
        const bool lastLine = end == std::u16string::npos;
        if (lastLine) {
            end = units.size();
        }
        std::u16string_view line(units.data() + start, end - start);
        if (!line.empty() && line.back() == u'\r') {
            line.remove_suffix(1);
        }
        try {
            lines.push_back(gf_utf16ToUtf8(line));
        } catch (const win32::Utf8ConversionException& e) {
            gf_showStatus(fmt::format("conversion from error from utf16 to utf8, code: {}", e.errorCode), true);
            return false;
        } catch (const std::overflow_error& e) {
            gf_showStatus(std::string("conversion from error from utf16 to utf8: ") + e.what(), true);
            return false;
        }
        start = end + 1;
    }
    return true;
}

}  // namespace

int gf_detectEncoding(const fs::path& path)
{
    errno = 0;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        gf_logLine(fmt::format("cannot open file {} for character encoding, err: {}", path.string(), errno));
        return textenc::cannotOpen;
    }
    unsigned char head[2] = {0, 0};
    if (std::fread(head, 1, 2, file.get()) < 2) {
        return textenc::plain;
    }
    if (head[0] == 0xFF && head[1] == 0xFE) {
        return textenc::utf16Le;
    }
    if (head[0] == 0xFE && head[1] == 0xFF) {
        return textenc::utf16Be;
    }
    if (head[0] == 0xEF && head[1] == 0xBB) {
        return textenc::utf8Bom;
    }
    return textenc::plain;
}

bool gf_readTextLines(int encoding, const fs::path& path, std::vector<std::string>& lines)
{
    if (encoding == textenc::utf16Le || encoding == textenc::utf16Be) {
        return lf_readUtf16Lines(path, lines);
    }
    TextFileReader reader;
    if (!reader.open(path)) {
        return false;
    }
    const std::size_t firstRead = lines.size();
    reader.readLines(lines);
    if (encoding == textenc::utf8Bom && lines.size() > firstRead) {
        std::string& first = lines[firstRead];
        first.erase(0, std::min(lf_utf8BomBytes, first.size()));
    }
    return true;
}

std::u16string gf_utf8ToUtf16(std::string_view utf8)
{
    if (utf8.empty()) {
        return {};
    }
    return os::utf8ToUtf16(utf8);
}

std::string gf_utf16ToUtf8(std::u16string_view utf16)
{
    if (utf16.empty()) {
        return {};
    }
    return os::utf16ToUtf8(utf16);
}
