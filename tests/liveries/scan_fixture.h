#pragma once
// Fixtures for the livery scan's file rules: a small data base (types with
// their categories, airlines, fixes) set straight into the tables, aircraft.cfg
// files written in the encodings packages come in, and the report collectors
// and liveries as comparable texts.

#include "foundation/text/text_encoding.h"
#include "liveries/aircraft_dbase.h"
#include "liveries/scan/dont_use_titles.h"
#include "liveries/scan/file_liveries.h"
#include "liveries/scan/livery_data.h"
#include "liveries/scan/scan_reports.h"
#include "liveries/type_fixes.h"
#include "support/logged_test.h"

#include <fmt/format.h>

#include <filesystem>
#include <list>
#include <string>
#include <utility>
#include <vector>

namespace scantest {

enum class CfgEncoding { plain, utf8Bom, utf16Le, utf16Be };

// The bytes of a file holding text (lines ended by "\n") in the encoding; the
// UTF-16 forms end their lines with CR LF, as Windows editors write them.
inline std::string encodedCfg(const std::string& text, CfgEncoding encoding)
{
    if (encoding == CfgEncoding::plain) {
        return text;
    }
    if (encoding == CfgEncoding::utf8Bom) {
        return "\xEF\xBB\xBF" + text;
    }
    std::string crlf;
    for (const char c : text) {
        if (c == '\n') {
            crlf += '\r';
        }
        crlf += c;
    }
    const std::u16string units = gf_utf8ToUtf16(crlf);
    const bool le = encoding == CfgEncoding::utf16Le;
    std::string bytes = le ? "\xFF\xFE" : "\xFE\xFF";
    for (const char16_t u : units) {
        const char low = static_cast<char>(u & 0xFF);
        const char high = static_cast<char>(u >> 8);
        bytes += le ? low : high;
        bytes += le ? high : low;
    }
    return bytes;
}

// A livery as "airline|type|title|atcId|pax or cargo|priority".
inline std::string describe(const LiveryData& l)
{
    return fmt::format("{}|{}|{}|{}|{}|{}", l.airline, l.type, l.title, l.atcId, l.cargo ? "cargo" : "pax", l.priority);
}

template <typename Liveries>
std::vector<std::string> describeAll(const Liveries& liveries)
{
    std::vector<std::string> texts;
    for (const auto& l : liveries) {
        texts.push_back(describe(l));
    }
    return texts;
}

// A file's liveries once the walk has settled their title claims.
inline std::vector<std::string> describeAll(FileLiveries&& file)
{
    return describeAll(gf_settleTitleClaims(std::move(file)));
}

// An aircraft.cfg of one type whose sections give the liveries, each
// {title, icao_airline}.
inline std::string simpleCfg(const std::string& type,
                             const std::vector<std::pair<std::string, std::string>>& liveries)
{
    std::string text = "[VERSION]\nmajor = 1\n";
    for (std::size_t n = 0; n < liveries.size(); ++n) {
        text += fmt::format("[fltsim.{}]\ntitle = {}\nicao_airline = {}\n", n, liveries[n].first,
                            liveries[n].second);
    }
    return text + fmt::format("[General]\nicao_type_designator = {}\n", type);
}

// One collector's lines, in its order.
template <typename Collector>
std::vector<std::string> reportLinesOf(const Collector& collector)
{
    return std::vector<std::string>(collector.begin(), collector.end());
}

// Every collected report line, collector by collector, each tagged with its collector.
inline std::vector<std::string> reportLines()
{
    std::vector<std::string> lines;
    const auto add = [&](const char* tag, const auto& collector) {
        for (const auto& line : collector) {
            lines.push_back(std::string(tag) + ": " + line);
        }
    };
    add("airline", g_invalidAirlineLines);
    add("model", g_invalidModelLines);
    add("fix", g_fixLines);
    add("cfg", g_invalidCfgLines);
    add("section", g_incompleteSectionLines);
    add("nofltsim", g_noFltsimSectionLines);
    add("conversion", g_conversionLines);
    add("priority", g_skippedOnPriorityLines);
    return lines;
}

// The small data base of the scan's rules: types with their categories,
// airlines and fixes, set straight into the tables.
inline void setScanTables()
{
    g_knownTypes = {"A320", "A20N", "B738", "B744", "B762", "B763", "C172", "C25C", "F16", "R44"};
    g_largeTypes = {"A320", "A20N", "B738"};
    g_heavyTypes = {"B744", "B762", "B763"};
    g_buzjetTypes = {"C25C"};
    g_rotorcraftTypes = {"R44"};
    g_highPerfTypes = {"F16"};
    g_icaoAirlines = {"ABC", "BAW", "DLH", "EWG", "FDX", "KLM", "PVT", "XYZ", "ZZZ"};
    g_typeFixes = {{"B38M", "B738"}};
    g_pvtFixes = {"XPV"};
    g_govFixes = {"GVT"};
}

// A working folder with an open log, the data base's tables filled and the
// scan's collectors empty.
class ScanTest : public ztest::LoggedTest {
protected:
    void SetUp() override
    {
        LoggedTest::SetUp();
        gf_clearDbaseTables();
        gf_clearFixes();
        gf_clearScanReports();
        setScanTables();
    }

    void TearDown() override
    {
        gf_clearScanReports();
        g_scannedLiveries.clear();
        gf_clearDbaseTables();
        gf_clearFixes();
        LoggedTest::TearDown();
    }

    static void writeCfg(const std::filesystem::path& path, const std::string& text,
                         CfgEncoding encoding = CfgEncoding::plain)
    {
        ztest::writeFile(path, encodedCfg(text, encoding));
    }
};

}  // namespace scantest
