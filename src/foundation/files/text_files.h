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

// Collects the text of a file and writes it as a whole on close, through
// gf_replaceFile: the old file stays whole until the new one is complete on
// disk, and a failed write or close is reported by close.
class TextFileWriter {
public:
    TextFileWriter() = default;
    // Closes when still open; a failure there is lost, so callers close themselves.
    virtual ~TextFileWriter();
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    // Starts the file's new content; false when its folder is not there (no
    // file can be written into it).
    bool open(const std::filesystem::path& path);
    // The text followed by a line end.
    void writeLine(std::string_view text);
    void write(std::string_view text);
    // Writes the file; false (and why in error, when given) when it could not
    // be written whole. Nothing happens when it is not open.
    bool close(std::string* error = nullptr);

private:
    std::filesystem::path path_;
    std::string content_;
    bool open_ = false;
};

struct TextFile {
    std::filesystem::path path;
    std::vector<std::string> lines;

    // Reads all lines of path into lines (room for reserve reserved); nullptr
    // when the file cannot be opened or holds no line.
    std::vector<std::string>* readLines(int reserve);
};

// Replaces the file with the text, with a line end when newline is set; false
// (and why in error, when given) when it could not be written whole, which
// leaves the old file as it was.
bool gf_writeTextFile(std::string_view text, const std::filesystem::path& path, bool newline,
                      std::string* error = nullptr);
// Replaces the file with each text followed by a line end; false as above.
bool gf_writeLines(const std::vector<std::string>& lines, const std::filesystem::path& path,
                   std::string* error = nullptr);
bool gf_writeLineList(const std::list<std::string>& lines, const std::filesystem::path& path,
                      std::string* error = nullptr);
