#include "foundation/files/text_files.h"

namespace {

template <typename Container>
void lf_readLines(std::ifstream& in, Container& lines)
{
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    in.clear();
}

template <typename Container>
bool lf_writeLines(const Container& lines, const std::filesystem::path& path)
{
    TextFileWriter writer;
    if (!writer.open(path)) {
        return false;
    }
    for (const auto& line : lines) {
        writer.writeLine(line);
    }
    return true;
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
    if (out_.is_open()) {
        out_.flush();
        out_.close();
    }
}

bool TextFileWriter::open(const std::filesystem::path& path)
{
    out_.open(path, std::ios::out | std::ios::trunc);
    return out_.is_open();
}

void TextFileWriter::writeLine(std::string_view text)
{
    out_ << text << '\n';
}

void TextFileWriter::write(std::string_view text)
{
    out_ << text;
}

std::vector<std::string>* TextFile::readLines(int reserve)
{
    TextFileReader reader;
    if (!reader.open(path)) {
        return nullptr;
    }
    lines.clear();
    if (reserve > 0) {
        lines.reserve(static_cast<std::size_t>(reserve));
    }
    reader.readLines(lines);
    return lines.empty() ? nullptr : &lines;
}

bool gf_writeTextFile(std::string_view text, const std::filesystem::path& path, bool newline)
{
    TextFileWriter writer;
    if (!writer.open(path)) {
        return false;
    }
    if (newline) {
        writer.writeLine(text);
    } else {
        writer.write(text);
    }
    return true;
}

bool gf_writeLines(const std::vector<std::string>& lines, const std::filesystem::path& path)
{
    return lf_writeLines(lines, path);
}

bool gf_writeLineList(const std::list<std::string>& lines, const std::filesystem::path& path)
{
    return lf_writeLines(lines, path);
}
