#pragma once
// Text files as lines. Lines in memory carry no line end; a CR before the LF
// (files written on Windows) is dropped on reading. Written files end their
// lines with this platform's text-mode line end (LF here); every reader of the
// program accepts both.

#include <filesystem>
#include <fstream>
#include <list>
#include <string>
#include <string_view>
#include <vector>

class TextFileReader {
public:
    TextFileReader() = default;
    virtual ~TextFileReader();
    TextFileReader(const TextFileReader&) = delete;
    TextFileReader& operator=(const TextFileReader&) = delete;

    // Whether the file could be opened for reading.
    bool open(const std::filesystem::path& path);
    // Appends every remaining line, then clears the end-of-file state.
    void readLines(std::vector<std::string>& lines);
    void readLinesToList(std::list<std::string>& lines);

private:
    std::ifstream in_;
};

class TextFileWriter {
public:
    TextFileWriter() = default;
    virtual ~TextFileWriter();
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    // Opens for writing, truncating; whether it could.
    bool open(const std::filesystem::path& path);
    // The text followed by a line end.
    void writeLine(std::string_view text);
    void write(std::string_view text);

private:
    std::ofstream out_;
};

struct TextFile {
    std::filesystem::path path;
    std::vector<std::string> lines;

    // Reads all lines of path into lines (room for reserve reserved); nullptr
    // when the file cannot be opened or holds no line.
    std::vector<std::string>* readLines(int reserve);
};

// Truncates the file and writes the text, with a line end when newline is set;
// false only when the file cannot be opened.
bool gf_writeTextFile(std::string_view text, const std::filesystem::path& path, bool newline);
// Truncates the file and writes each text followed by a line end; false only
// when the file cannot be opened.
bool gf_writeLines(const std::vector<std::string>& lines, const std::filesystem::path& path);
bool gf_writeLineList(const std::list<std::string>& lines, const std::filesystem::path& path);
