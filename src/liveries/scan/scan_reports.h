#pragma once
// The livery scan's report collectors: the lines that the worker tasks (many at
// a time) and the start-up thread gather while a scan runs, one collector per
// report file. Each collector a worker fills has a lock of its own, held only
// while one line is appended, so no task ever holds two of them.

#include <filesystem>
#include <list>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// output/errors/InvalidAirlineCodes.txt
extern std::list<std::string> g_invalidAirlineLines;
extern std::mutex g_invalidAirlineMutex;
// output/errors/InvalidAircraftCodes.txt
extern std::list<std::string> g_invalidModelLines;
extern std::mutex g_invalidModelMutex;
// output/errors/Fixes.txt (kept in arrival order)
extern std::vector<std::string> g_fixLines;
extern std::mutex g_fixLinesMutex;
// output/errors/InvalidAircraftCfgFiles.txt
extern std::list<std::string> g_invalidCfgLines;
extern std::mutex g_invalidCfgMutex;
// output/errors/IncompleFltsimSections.txt
extern std::list<std::string> g_incompleteSectionLines;
extern std::mutex g_incompleteSectionMutex;
// output/info/AircraftCfgWithNoFltsimSection.txt
extern std::list<std::string> g_noFltsimSectionLines;
extern std::mutex g_noFltsimSectionMutex;
// output/info/AirlineModelConversions.txt (arrival order; start-up thread only)
extern std::vector<std::string> g_conversionLines;
// output/info/LiveriesSkippedOnPriority.txt (start-up thread only)
extern std::list<std::string> g_skippedOnPriorityLines;

// "{:12} in {} " followed by text.
void gf_reportInvalidAirline(std::string_view code, const std::filesystem::path& file, std::string_view text);
// "{:16} in {}".
void gf_reportInvalidModel(std::string_view code, const std::filesystem::path& file);
// Each appends its line unchanged.
void gf_reportFix(std::string line);
void gf_reportInvalidCfg(std::string line);
void gf_reportIncompleteSection(std::string line);
void gf_reportNoFltsimSection(std::string line);

// While one lives on a thread, gf_reportFix keeps that thread's lines in it
// instead of the collector: the livery walk keeps each task's fix lines with
// its result, also when the task refused or failed its file, and hands them
// over in walk order, not in the order the workers happen to run. Lines not
// taken go to the collector when it ends. One per thread at a time.
class FixLineCapture {
public:
    FixLineCapture();
    ~FixLineCapture();
    FixLineCapture(const FixLineCapture&) = delete;
    FixLineCapture& operator=(const FixLineCapture&) = delete;

    std::vector<std::string> take();

private:
    std::vector<std::string> lines_;
};

// Empties the eight collectors, the scan's title set and the don't-use titles.
// Called only when no worker task of the scan is left.
void gf_clearScanReports();
