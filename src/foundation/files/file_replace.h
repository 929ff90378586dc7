#pragma once
// Rewriting a file safely. The new content goes to a temporary file in the same
// folder, is written out, synced and closed with every error checked, and only
// then renamed over the old file, so a full disk or a crash half way never
// leaves a cut file behind: the old file stays whole and the temporary one is
// removed. Every file the program rewrites goes through here.
//
// A temporary file that a crash left behind never fails a save (a taken name
// is passed over), and the first replace in a folder removes the ones older
// than this process.
//
// A symbolic link stays a link: the file it points to is replaced. A device or
// pipe (/dev/full, say) cannot be renamed over and is written in place, every
// write checked. The new file keeps the access rights of the one it replaces.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

// Whether a replace waits until the new content is on the disk.
enum class ReplaceSync {
    durable,  // the file and the folder's entry synced: what the program keeps
    unsynced  // written whole and renamed, not waited for: a file of this run only
};

// Replaces path with content; false (and why in error, when given) on any failure.
bool gf_replaceFile(const std::filesystem::path& path, std::string_view content, std::string* error = nullptr,
                    ReplaceSync sync = ReplaceSync::durable);

// The same with the content produced by a writer into a stream (an XML document's
// save, a list of lines). A writer that leaves the stream failed fails the replace.
bool gf_replaceFileFrom(const std::filesystem::path& path, const std::function<void(std::ostream&)>& writer,
                        std::string* error = nullptr);

// Test seam: the file writes that follow fail once this many bytes in total have
// been written, as on a full disk (errno ENOSPC). Negative switches it off.
void gf_failFileWritesAfterForTest(std::int64_t bytes);

// Test seam: the temporary files' names carry this process id and count on from
// this serial, as for a process that got the id of one that crashed. A negative
// id gives back the real one.
void gf_setTempNameForTest(std::int64_t pid, std::uint64_t nextSerial);
