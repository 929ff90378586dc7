/*
 * Counts, lists and empties folders. The emptying functions first take a complete listing, then
 * remove the entries one at a time through a shared helper that logs when nothing went. They turn
 * a file-system error into a UserErrorException with a code of their own, while the other
 * functions let filesystem_error through to the caller.
 */
#include "foundation/files/folder_helpers.h"

#include "foundation/error_codes.h"
#include "foundation/exceptions.h"
#include "foundation/log.h"
#include "foundation/program_paths.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace {

// Only a starting capacity; a longer list still grows.
constexpr std::size_t lf_icaoListReserve = 512;
constexpr std::size_t lf_icaoCodeLength = 4;

// Changes A to Z only, so the result does not depend on the locale and the bytes of multi-byte
// UTF-8 characters pass through unchanged.
std::string lf_lowerAscii(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// Characters, not bytes, of a UTF-8 text.
std::size_t lf_characterCount(const std::string& text)
{
    // Continuation bytes have the form 10xxxxxx and are not counted: "é" is C3 A9, C3 counts, A9
    // masked with C0 gives 80 and does not, so the result is 1.
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The entries directly in a folder, listed before any of them is removed.
std::vector<fs::path> lf_entries(const fs::path& folder)
{
    std::vector<fs::path> entries;
    for (const auto& entry : fs::directory_iterator(folder)) {
        entries.push_back(entry.path());
    }
    return entries;
}

// Removes one entry (a file, a link or an empty folder); logs when nothing went.
void lf_removeEntry(const fs::path& entry, const fs::path& folder)
{
    // symlink_status looks at the link itself, so a link whose target is gone is still removed. An
    // entry that vanished since the listing is passed over without a log line.
    if (!fs::exists(fs::symlink_status(entry))) {
        return;
    }
    if (!fs::remove(entry)) {
        gf_logLine(folder.string() + " could not be removed");
    }
}

}  // namespace

bool gf_removeIfExists(const fs::path& path)
{
    // A missing path makes remove return false without an error, so its result says nothing about
    // failure; failures arrive as exceptions.
    fs::remove(path);
    return true;
}

int gf_countFiles(const fs::path& folder)
{
    // Tested first because directory_iterator throws on a missing folder.
    if (!fs::is_directory(folder)) {
        return 0;
    }
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            ++count;
        }
    }
    return count;
}

std::vector<std::string> gf_listIcaoXmlFiles(const fs::path& folder)
{
    std::vector<std::string> stems;
    stems.reserve(lf_icaoListReserve);
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        const fs::path& name = entry.path();
        std::string stem = name.stem().string();
        // "EHAM.XML" passes, as its extension is lowered and its stem has 4 characters;
        // "EHAM1.xml" has 5 and is left out.
        if (lf_lowerAscii(name.extension().string()) == ".xml" && lf_characterCount(stem) == lf_icaoCodeLength) {
            stems.push_back(std::move(stem));
        }
    }
    // Directory order is arbitrary here (NTFS lists by name), and Linux may
    // hold EHAM.xml beside eham.XML.
    std::sort(stems.begin(), stems.end(), [](const std::string& a, const std::string& b) {
        // Comparing without case first puts the spellings of one stem side by side, which unique
        // needs. The exact comparison then settles which one stays: "EHAM" sorts before "eham" and
        // is kept.
        const std::string la = lf_lowerAscii(a);
        const std::string lb = lf_lowerAscii(b);
        return la != lb ? la < lb : a < b;
    });
    stems.erase(std::unique(stems.begin(), stems.end(),
                            [](const std::string& a, const std::string& b) {
                                return lf_lowerAscii(a) == lf_lowerAscii(b);
                            }),
                stems.end());
    return stems;
}

void gf_removeFilesInFolder(const fs::path& folder)
{
    try {
        if (!fs::is_directory(folder)) {
            return;
        }
        for (const auto& entry : lf_entries(folder)) {
            lf_removeEntry(entry, folder);
        }
    } catch (const fs::filesystem_error& e) {
        throw zvk::UserErrorException(errc::emptyFolderFailed, e.what());
    }
}

void gf_clearThirdpartyArchive()
{
    const fs::path& folder = g_archiveThirdpartyDir();
    try {
        if (!fs::is_directory(folder)) {
            return;
        }
        // Files first, anywhere in the tree; the listing is taken before any
        // removal so the walk never meets an entry it removed.
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            // is_directory follows links, so the link test has to come first: a link to a folder
            // is then listed and removed as a link.
            if (entry.is_symlink() || !entry.is_directory()) {
                files.push_back(entry.path());
            }
        }
        for (const auto& file : files) {
            lf_removeEntry(file, folder);
        }
        // What is left at the top level is folders, and remove takes only empty ones.
        for (const auto& entry : lf_entries(folder)) {
            lf_removeEntry(entry, folder);
        }
    } catch (const fs::filesystem_error& e) {
        throw zvk::UserErrorException(errc::clearThirdpartyArchiveFailed, e.what());
    }
}
