/*
 * Removes the report files of an earlier run and writes those of the current one from the line
 * collections in scan_reports.h. A collection without lines produces no file, which is why old
 * files have to be deleted first: one left behind would look like a current result. Writing sorts
 * some collections in place and takes no lock, so no scan task may still be adding lines. Neither
 * entry point lets a standard exception reach its caller.
 */
#include "liveries/scan/scan_report_files.h"

#include "foundation/files/text_files.h"
#include "foundation/log.h"
#include "foundation/program_paths.h"
#include "liveries/scan/scan_reports.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <list>
#include <string>
#include <type_traits>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* lf_plural(std::size_t count)
{
    return count == 1 ? "" : "s";
}

// Writes the file; a failure is logged with its reason, and the scan goes on.
template <typename Lines>
void lf_write(const Lines& lines, const fs::path& path)
{
    std::string error;
    bool written = false;
    // The collections are of more than one container type, and the writer is chosen at compile
    // time; the branch not taken is discarded, so each writer only has to accept its own type.
    if constexpr (std::is_same_v<Lines, std::list<std::string>>) {
        written = gf_writeLineList(lines, path, &error);
    } else {
        written = gf_writeLines(lines, path, &error);
    }
    if (!written) {
        gf_logWarning(fmt::format("could not write {}: {}", path.string(), error));
    }
}

// The summary line of a report file from its line count and path.
using Summary = std::string (*)(std::size_t count, const std::string& path);

// An error file: sorted when asked, written into output/errors, then its summary.
template <typename Lines>
void lf_writeErrorFile(Lines& lines, bool sorted, const fs::path& path, Summary summary)
{
    // Returning before the folder is made keeps a run without errors from leaving an empty errors
    // folder behind.
    if (lines.empty()) {
        return;
    }
    // A std::list has its own sort and lacks the random access iterators std::sort needs, so the
    // container decides which one is compiled. The sort changes the collection itself, not a copy.
    if constexpr (requires { lines.sort(); }) {
        if (sorted) {
            lines.sort();
        }
    } else if (sorted) {
        std::sort(lines.begin(), lines.end());
    }
    // Needed before the first error file of a run, because gf_deleteScanReports removes this
    // folder once it is empty.
    if (!fs::exists(g_outputErrorsDir())) {
        fs::create_directories(g_outputErrorsDir());
    }
    lf_write(lines, path);
    gf_logLine(summary(lines.size(), path.string()));
}

// Unlike lf_writeErrorFile this neither sorts nor creates a folder: a caller wanting sorted lines
// sorts them before the call, and the target folder must already exist.
template <typename Lines>
void lf_writeInfoFile(Lines& lines, const fs::path& path, Summary summary)
{
    if (lines.empty()) {
        return;
    }
    lf_write(lines, path);
    gf_logLine(summary(lines.size(), path.string()));
}

// Takes a file or an empty folder; fs::remove throws on a folder that still has entries, and the
// caller catches that.
void lf_removeWhenThere(const fs::path& path)
{
    if (fs::exists(path)) {
        fs::remove(path);
    }
}

}  // namespace

void gf_deleteScanReports()
{
    // One try spans all removals, so the first that throws ends the rest, with a single log line
    // giving the reason.
    try {
        lf_removeWhenThere(g_noFltsimSectionFile());
        lf_removeWhenThere(g_liveriesSkippedOnPriorityFile());
        lf_removeWhenThere(g_liveriesScannedFile());
        lf_removeWhenThere(g_inlineRegcodesFile());
        lf_removeWhenThere(g_invalidAirlineCodesFile());
        lf_removeWhenThere(g_invalidAircraftCodesFile());
        lf_removeWhenThere(g_fixesReportFile());
        lf_removeWhenThere(g_invalidAircraftCfgFilesFile());
        lf_removeWhenThere(g_incompleteFltsimSectionsFile());
        // Empty by now, unless the user keeps files of his own there.
        lf_removeWhenThere(g_outputErrorsDir());
    } catch (const std::exception& e) {
        gf_logLine(fmt::format("problems with removing previous files: {}", e.what()));
    }
}

void gf_writeScanReports()
{
    // The try covers sorting, folder creation and formatting as well. An exception from one report
    // skips those after it, while a failed write that lf_write only logs lets the next report
    // follow.
    try {
        // Only these five collections count as errors; lines in the information collections alone
        // still give "No errors". The heading is logged first so that the summaries appear beneath
        // it.
        const bool errors = !g_invalidAirlineLines.empty() || !g_invalidModelLines.empty() || !g_fixLines.empty() ||
                            !g_invalidCfgLines.empty() || !g_incompleteSectionLines.empty();
        gf_logLine(errors ? "\nErrors:" : "\nNo errors");

        // The summaries are lambdas without captures, because only those convert to the plain
        // function pointer Summary; count and path therefore arrive as arguments. One line reads
        // "1 invalid airline code, see ...", two read "2 invalid airline codes, see ...".
        lf_writeErrorFile(g_invalidAirlineLines, true, g_invalidAirlineCodesFile(),
                          [](std::size_t n, const std::string& p) {
                              return fmt::format("{} invalid airline code{}, see {}", n, lf_plural(n), p);
                          });
        lf_writeErrorFile(g_invalidModelLines, true, g_invalidAircraftCodesFile(),
                          [](std::size_t n, const std::string& p) {
                              return fmt::format("{} invalid model code{}, see {}", n, lf_plural(n), p);
                          });
        // Passed with false, so the fixes stay in the order they were collected, unlike the other
        // error files.
        lf_writeErrorFile(g_fixLines, false, g_fixesReportFile(), [](std::size_t n, const std::string& p) {
            return fmt::format("{} code fixes, see {}", n, p);
        });
        lf_writeErrorFile(g_invalidCfgLines, true, g_invalidAircraftCfgFilesFile(),
                          [](std::size_t n, const std::string& p) {
                              return fmt::format("{} invalid aircraft.cfg files, see {}", n, p);
                          });
        lf_writeErrorFile(g_incompleteSectionLines, true, g_incompleteFltsimSectionsFile(),
                          [](std::size_t n, const std::string& p) {
                              return fmt::format("{} incomplete [fltsim.x] sections, see {}", n, p);
                          });

        gf_logLine("\nInformation:");
        // Sorted here because lf_writeInfoFile does not sort; the conversion lines below are
        // written in the order collected.
        g_noFltsimSectionLines.sort();
        lf_writeInfoFile(g_noFltsimSectionLines, g_noFltsimSectionFile(), [](std::size_t n, const std::string& p) {
            return fmt::format("{} empty aircraft.cfg files, see {}", n, p);
        });
        lf_writeInfoFile(g_conversionLines, g_airlineModelConversionsFile(), [](std::size_t n, const std::string& p) {
            return fmt::format("{} liveries updated with real live data from dbase, see {}", n, p);
        });
        if (!g_skippedOnPriorityLines.empty()) {
            // This summary comes before its file; "liverie" stays singular for one.
            const std::size_t skipped = g_skippedOnPriorityLines.size();
            const fs::path& path = g_liveriesSkippedOnPriorityFile();
            gf_logLine(
                fmt::format("{} liverie{} skipped on priority, see {}", skipped, lf_plural(skipped), path.string()));
            g_skippedOnPriorityLines.sort();
            lf_write(g_skippedOnPriorityLines, path);
        }
    } catch (...) {
        // A report that cannot be written never stops the scan.
    }
}
