/*
 * Reads text files into lines and writes them as a whole. Vector and list versions share one
 * template for each direction, and the writing paths build their content in memory before one call
 * of gf_replaceFile. With TextFileWriter the order is open, then the writes, then close; nothing
 * reaches the file before close.
 */
#include "foundation/files/text_files.h"

#include "foundation/files/file_replace.h"

#include <system_error>

namespace {

template <typename Container>
void lf_readLines(std::ifstream& in, Container& lines)
{
    std::string line;
    while (std::getline(in, line)) {
        // getline takes away the LF only, so "abc\r\n" arrives as "abc\r". One CR is dropped;
        // others in the line stay.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    // The getline that ends the loop leaves the fail bit set as well, and later reads would be
    // refused.
    in.clear();
}

template <typename Container>
bool lf_writeLines(const Container& lines, const std::filesystem::path& path, std::string* error)
{
    // The lines "a" and "b" give the 4 bytes "a\nb\n"; an empty container gives an empty file.
    std::string content;
    for (const auto& line : lines) {
        content += line;
        content += '\n';
    }
    return gf_replaceFile(path, content, error);
}

}  // namespace

TextFileReader::~TextFileReader()
{
    if (in_.is_open()) {
        in_.close();
    }
}

bool TextFileReader::open(const std::filesystem::path& path)
{
    in_.open(path);
    return in_.is_open();
}

void TextFileReader::readLines(std::vector<std::string>& lines)
{
    lf_readLines(in_, lines);
}

void TextFileReader::readLinesToList(std::list<std::string>& lines)
{
    lf_readLines(in_, lines);
}

TextFileWriter::~TextFileWriter()
{
    close();
}

bool TextFileWriter::open(const std::filesystem::path& path)
{
    // A bare file name has an empty parent path, which is no directory, so the current folder is
    // tested instead.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        return false;
    }
    path_ = path;
    content_.clear();
    open_ = true;
    return true;
}

void TextFileWriter::writeLine(std::string_view text)
{
    content_ += text;
    content_ += '\n';
}

void TextFileWriter::write(std::string_view text)
{
    content_ += text;
}

bool TextFileWriter::close(std::string* error)
{
    if (!open_) {
        return true;
    }
    // Cleared before the write, so the destructor does not repeat a failed close. A further close
    // returns true, so only the first result tells whether the file was written.
    open_ = false;
    const bool written = gf_replaceFile(path_, content_, error);
    content_.clear();
    return written;
}

std::vector<std::string>* TextFile::readLines(int reserve)
{
    TextFileReader reader;
    if (!reader.open(path)) {
        return nullptr;
    }
    // Done after the open, so a file that cannot be opened leaves the earlier lines in place. The
    // pointer returned is to this member and must not be deleted.
    lines.clear();
    if (reserve > 0) {
        lines.reserve(static_cast<std::size_t>(reserve));
    }
    reader.readLines(lines);
    return lines.empty() ? nullptr : &lines;
}

bool gf_writeTextFile(std::string_view text, const std::filesystem::path& path, bool newline, std::string* error)
{
    if (!newline) {
        return gf_replaceFile(path, text, error);
    }
    std::string content(text);
    content += '\n';
    return gf_replaceFile(path, content, error);
}

bool gf_writeLines(const std::vector<std::string>& lines, const std::filesystem::path& path, std::string* error)
{
    return lf_writeLines(lines, path, error);
}

bool gf_writeLineList(const std::list<std::string>& lines, const std::filesystem::path& path, std::string* error)
{
    return lf_writeLines(lines, path, error);
}
