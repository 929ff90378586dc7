/*
 * Reads and writes zip archives through libzip. ZipArchive lists entries with their index and
 * reads them by that index, so an entry is meaningful only for the archive it was listed from.
 * ZipWriter gathers entries, and libzip writes the file when close is called. In both classes a
 * null handle means not open.
 */
#include "foundation/files/zip_archive.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <zip.h>

namespace {

// Closes the entry on every return path of the reading methods.
struct EntryFileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using EntryFile = std::unique_ptr<zip_file_t, EntryFileCloser>;

// The error of the archive, or of the entry when that has one.
int lf_errorCode(zip_t* archive, zip_file_t* file)
{
    if (file != nullptr) {
        const int code = zip_error_code_zip(zip_file_get_error(file));
        if (code != ZIP_ER_OK) {
            return code;
        }
    }
    const int code = zip_error_code_zip(zip_get_error(archive));
    // Callers come here after a failure, and readContent uses 0 for success, so a missing code
    // becomes ZIP_ER_INTERNAL instead of 0.
    return code != ZIP_ER_OK ? code : ZIP_ER_INTERNAL;
}

}  // namespace

ZipArchive::ZipArchive(std::filesystem::path path) : path_(std::move(path)) {}

ZipArchive::~ZipArchive()
{
    close();
}

bool ZipArchive::open()
{
    // Releases the handle of an earlier open, which would otherwise be lost.
    close();
    int error = 0;
    archive_ = zip_open(path_.c_str(), ZIP_RDONLY, &error);
    return archive_ != nullptr;
}

void ZipArchive::close()
{
    if (archive_ != nullptr) {
        // Read-only: nothing to write back.
        zip_discard(archive_);
        archive_ = nullptr;
    }
}

std::vector<ZipEntry> ZipArchive::entries() const
{
    std::vector<ZipEntry> result;
    if (archive_ == nullptr) {
        return result;
    }
    const zip_int64_t count = zip_get_num_entries(archive_, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        // An entry without readable data is skipped, so a position in the result can differ from
        // the entry's index in the archive.
        if (zip_stat_index(archive_, static_cast<zip_uint64_t>(i), 0, &stat) != 0) {
            continue;
        }
        ZipEntry entry;
        entry.index = static_cast<std::uint64_t>(i);
        // The valid bits tell which fields libzip filled in; the others keep the defaults of
        // ZipEntry.
        if ((stat.valid & ZIP_STAT_NAME) != 0 && stat.name != nullptr) {
            entry.name = stat.name;
        }
        if ((stat.valid & ZIP_STAT_SIZE) != 0) {
            entry.size = stat.size;
        }
        result.push_back(std::move(entry));
    }
    return result;
}

std::optional<std::string> ZipArchive::readAsText(const ZipEntry& entry) const
{
    if (archive_ == nullptr) {
        return std::nullopt;
    }
    EntryFile file(zip_fopen_index(archive_, entry.index, 0));
    if (!file) {
        return std::nullopt;
    }
    std::string text;
    char buffer[65536];
    while (true) {
        // Each turn gives at most 65536 bytes, so 150000 bytes take at least three. Zero marks the
        // end; a negative result discards the text read so far.
        const zip_int64_t n = zip_fread(file.get(), buffer, sizeof buffer);
        if (n < 0) {
            return std::nullopt;
        }
        if (n == 0) {
            return text;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

int ZipArchive::readContent(const ZipEntry& entry, std::ostream& out, std::size_t chunkBytes) const
{
    // The result is 0 on success, a libzip code, or one of the class's own values for a closed
    // archive and a failed stream. Bytes written before a failure stay in out.
    if (archive_ == nullptr) {
        return notOpen;
    }
    EntryFile file(zip_fopen_index(archive_, entry.index, 0));
    if (!file) {
        return lf_errorCode(archive_, nullptr);
    }
    // A chunk of 0 bytes would make the first read return 0, which looks like the end of the
    // entry.
    std::vector<char> chunk(chunkBytes > 0 ? chunkBytes : defaultChunkBytes);
    while (true) {
        const zip_int64_t n = zip_fread(file.get(), chunk.data(), chunk.size());
        if (n < 0) {
            return lf_errorCode(archive_, file.get());
        }
        if (n == 0) {
            // Flushing brings out write errors still hidden in the stream's buffer before success
            // is reported.
            return out.flush() ? 0 : streamWriteFailed;
        }
        if (!out.write(chunk.data(), static_cast<std::streamsize>(n))) {
            return streamWriteFailed;
        }
    }
}

ZipWriter::ZipWriter(std::filesystem::path path) : path_(std::move(path)) {}

ZipWriter::~ZipWriter()
{
    // A writer left open still writes its archive here, but the result is lost; call close to
    // learn it.
    close();
}

bool ZipWriter::create()
{
    if (archive_ != nullptr) {
        // Entries gathered since an earlier create are dropped unwritten.
        zip_discard(archive_);
    }
    int error = 0;
    archive_ = zip_open(path_.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    return archive_ != nullptr;
}

bool ZipWriter::addText(std::string_view name, std::string_view text)
{
    if (archive_ == nullptr) {
        return false;
    }
    // libzip reads the data at close(); it owns and frees this copy (it
    // keeps no buffer for an empty entry, so none is made).
    void* copy = nullptr;
    if (!text.empty()) {
        copy = std::malloc(text.size());
        if (copy == nullptr) {
            return false;
        }
        std::memcpy(copy, text.data(), text.size());
    }
    zip_source_t* source = zip_source_buffer(archive_, copy, text.size(), copy != nullptr ? 1 : 0);
    if (source == nullptr) {
        // The source takes over the copy only when it is created, so on failure the copy is still
        // ours to free.
        std::free(copy);
        return false;
    }
    const std::string entryName(name);
    // A second text of the same name replaces the first. The archive owns the source only after
    // success; on failure zip_source_free releases it together with the copy.
    if (zip_file_add(archive_, entryName.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
        zip_source_free(source);
        return false;
    }
    return true;
}

bool ZipWriter::addFolder(std::string_view name)
{
    if (archive_ == nullptr) {
        return false;
    }
    std::string folder(name);
    // The closing slash marks a folder in a zip: "maps" becomes "maps/".
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    // The result is the new entry's index, so 0 is a success too.
    return zip_dir_add(archive_, folder.c_str(), ZIP_FL_ENC_UTF_8) >= 0;
}

bool ZipWriter::close()
{
    if (archive_ == nullptr) {
        return false;
    }
    // A failed zip_close leaves the handle alive, so it must be discarded; a successful one has
    // already freed it. Either way the pointer is cleared, and another close returns false.
    const bool written = zip_close(archive_) == 0;
    if (!written) {
        zip_discard(archive_);
    }
    archive_ = nullptr;
    return written;
}
