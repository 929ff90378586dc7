#pragma once
// Zip archives through libzip: reading the downloaded archives (installer,
// data base, registration codes, add-on airport links) and writing small ones
// (test fixtures and the data generators build theirs here, so no binary
// archive is ever committed). Neither class is shared between threads.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

struct zip;

struct ZipEntry {
    std::string name;  // as stored, "/" between folders
    std::uint64_t index = 0;
    std::uint64_t size = 0;  // uncompressed bytes

    // A folder entry: its name ends with "/".
    bool isFolder() const { return !name.empty() && name.back() == '/'; }
};

class ZipArchive {
public:
    static constexpr std::size_t defaultChunkBytes = 524288;  // 512 KiB
    static constexpr int streamWriteFailed = -1;              // readContent: the stream refused data
    static constexpr int notOpen = -2;                        // readContent: no archive open

    explicit ZipArchive(std::filesystem::path path);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Opens read-only, without a consistency check; false when it cannot.
    bool open();
    bool isOpen() const { return archive_ != nullptr; }
    void close();

    // Every entry, in the archive's order; empty when not open.
    std::vector<ZipEntry> entries() const;
    // The whole entry; nullopt when it cannot be read.
    std::optional<std::string> readAsText(const ZipEntry& entry) const;
    // Streams the entry into out in chunks: 0 when all of it was written, else
    // libzip's error code, streamWriteFailed or notOpen.
    int readContent(const ZipEntry& entry, std::ostream& out, std::size_t chunkBytes = defaultChunkBytes) const;

private:
    std::filesystem::path path_;
    zip* archive_ = nullptr;
};

class ZipWriter {
public:
    explicit ZipWriter(std::filesystem::path path);
    // Writes the archive when it was not closed yet.
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Creates the archive, replacing a file of that name; false when it cannot.
    bool create();
    // An entry holding the text (a name with "/" makes folders inside).
    bool addText(std::string_view name, std::string_view text);
    // A folder entry; a "/" is appended to the name when it has none.
    bool addFolder(std::string_view name);
    // Writes the archive to disk; false when that failed.
    bool close();

private:
    std::filesystem::path path_;
    zip* archive_ = nullptr;
};
