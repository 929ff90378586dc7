/*
 * Gathers the text lines of a livery scan in global lists, to which threads append under one lock
 * per list. The gf_report functions format or accept a line and pass it to lf_append. Fix lines
 * can take a detour: while a FixLineCapture exists on the calling thread they collect in that
 * object, and its destructor sends on whatever was not taken. gf_clearScanReports empties the
 * lists along with the scan's title data.
 */
#include "liveries/scan/scan_reports.h"

#include "liveries/scan/dont_use_titles.h"
#include "liveries/scan/livery_data.h"

#include <fmt/format.h>

#include <utility>

std::list<std::string> g_invalidAirlineLines;
std::mutex g_invalidAirlineMutex;
std::list<std::string> g_invalidModelLines;
std::mutex g_invalidModelMutex;
std::vector<std::string> g_fixLines;
std::mutex g_fixLinesMutex;
std::list<std::string> g_invalidCfgLines;
std::mutex g_invalidCfgMutex;
std::list<std::string> g_incompleteSectionLines;
std::mutex g_incompleteSectionMutex;
std::list<std::string> g_noFltsimSectionLines;
std::mutex g_noFltsimSectionMutex;
std::vector<std::string> g_conversionLines;
std::list<std::string> g_skippedOnPriorityLines;

namespace {

// The line is made before the lock is taken, so the lock covers the append alone.
template <typename Container>
void lf_append(Container& lines, std::mutex& mutex, std::string line)
{
    const std::lock_guard lock(mutex);
    lines.push_back(std::move(line));
}

// Points at the lines_ of the capture living on this thread, null when there is none. As each
// thread has its own pointer, captured lines need no lock.
thread_local std::vector<std::string>* t_capturedFixLines = nullptr;

template <typename Container>
void lf_clear(Container& lines, std::mutex& mutex)
{
    const std::lock_guard lock(mutex);
    lines.clear();
}

}  // namespace

void gf_reportInvalidAirline(std::string_view code, const std::filesystem::path& file, std::string_view text)
{
    // The code is padded on the right to 12 characters, so "ABC" is followed by nine spaces before
    // " in "; a longer code is not cut.
    std::string line = fmt::format("{:12} in {} ", code, file.string());
    line += text;
    lf_append(g_invalidAirlineLines, g_invalidAirlineMutex, std::move(line));
}

void gf_reportInvalidModel(std::string_view code, const std::filesystem::path& file)
{
    lf_append(g_invalidModelLines, g_invalidModelMutex, fmt::format("{:16} in {}", code, file.string()));
}

void gf_reportFix(std::string line)
{
    if (t_capturedFixLines != nullptr) {
        t_capturedFixLines->push_back(std::move(line));
        return;
    }
    lf_append(g_fixLines, g_fixLinesMutex, std::move(line));
}

FixLineCapture::FixLineCapture()
{
    // An earlier pointer is not saved, which is why a thread may hold just one capture at a time.
    t_capturedFixLines = &lines_;
}

FixLineCapture::~FixLineCapture()
{
    // Reset first, so that no pointer to the dying lines_ stays behind. A capture must end on the
    // thread that made it, because only that thread's pointer is reset here.
    t_capturedFixLines = nullptr;
    for (std::string& line : lines_) {
        lf_append(g_fixLines, g_fixLinesMutex, std::move(line));
    }
}

std::vector<std::string> FixLineCapture::take()
{
    // Leaves an empty vector behind, so the destructor does not report the taken lines a second
    // time.
    return std::exchange(lines_, {});
}

void gf_reportInvalidCfg(std::string line)
{
    lf_append(g_invalidCfgLines, g_invalidCfgMutex, std::move(line));
}

void gf_reportIncompleteSection(std::string line)
{
    lf_append(g_incompleteSectionLines, g_incompleteSectionMutex, std::move(line));
}

void gf_reportNoFltsimSection(std::string line)
{
    lf_append(g_noFltsimSectionLines, g_noFltsimSectionMutex, std::move(line));
}

void gf_clearScanReports()
{
    // No worker is left when this runs; the locks are taken all the same, one
    // at a time, so a late append can never meet a half-cleared list.
    lf_clear(g_invalidAirlineLines, g_invalidAirlineMutex);
    lf_clear(g_invalidModelLines, g_invalidModelMutex);
    lf_clear(g_fixLines, g_fixLinesMutex);
    lf_clear(g_invalidCfgLines, g_invalidCfgMutex);
    lf_clear(g_incompleteSectionLines, g_incompleteSectionMutex);
    lf_clear(g_noFltsimSectionLines, g_noFltsimSectionMutex);
    g_conversionLines.clear();
    g_skippedOnPriorityLines.clear();
    lf_clear(g_scannedTitles, g_scannedTitlesMutex);
    g_dontUseTitles.clear();
}
