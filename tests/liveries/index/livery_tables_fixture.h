#pragma once
// Fixture for the livery tables: the scanned liveries set straight into
// g_scannedLiveries, a small data base set straight into its tables, the
// download server for the registration-code archive, offline registration
// files, the main window on the headless layer, and the tables described as
// sorted texts (hash-map order is free, so nothing compares it).

#include "foundation/program_paths.h"
#include "liveries/aircraft_dbase.h"
#include "liveries/code_scrambling.h"
#include "liveries/index/livery_index.h"
#include "liveries/index/livery_index_reset.h"
#include "liveries/index/livery_processing.h"
#include "liveries/index/livery_views.h"
#include "liveries/regcodes/regcode_titles.h"
#include "liveries/scan/dont_use_titles.h"
#include "liveries/scan/livery_data.h"
#include "platform/ui/headless/headless_ui.h"
#include "shell/download_server_fixture.h"
#include "foundation/exit/exit_request.h"
#include "window_state/main_window.h"
#include "shell/window/window_procedure.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace livtest {

struct Livery {
    std::string airline;
    std::string type;
    std::string title;
    std::string atcId;
    bool cargo = false;
};

// One "livery" element of the registration-code file: the registrations plain
// (the file holds them scrambled), a stored item given with "=" as it is.
struct RegcodeEntry {
    std::string title;
    std::vector<std::string> regs;
    std::string special;  // the attribute's text; empty: no attribute
};

inline std::string regcodeFile(std::initializer_list<RegcodeEntry> entries)
{
    std::string xml = "<?xml version=\"1.0\"?>\n<AIG-regcodes>\n";
    for (const RegcodeEntry& e : entries) {
        std::string regs;
        for (const std::string& reg : e.regs) {
            if (!regs.empty()) {
                regs += ',';
            }
            regs += reg.starts_with('=') ? reg.substr(1) : gf_encryptRegcode(reg);
        }
        xml += "  <livery title=\"" + e.title + "\"";
        if (!e.regs.empty()) {
            xml += " reg=\"" + regs + "\"";
        }
        if (!e.special.empty()) {
            xml += " special=\"" + e.special + "\"";
        }
        xml += "/>\n";
    }
    return xml + "</AIG-regcodes>\n";
}

template <typename Strings>
std::vector<std::string> sorted(const Strings& strings)
{
    std::vector<std::string> v(strings.begin(), strings.end());
    std::sort(v.begin(), v.end());
    return v;
}

template <typename Map>
std::vector<std::string> sortedKeys(const Map& map)
{
    std::vector<std::string> keys;
    for (const auto& [key, value] : map) {
        keys.push_back(key);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

// "AAL B738 pax Title" per index entry, sorted.
inline std::vector<std::string> indexLines()
{
    std::vector<std::string> lines;
    for (const auto& [airline, types] : g_liveryIndex) {
        for (const auto& [type, entries] : types) {
            for (const LiveryTitleEntry& e : entries) {
                lines.push_back(fmt::format("{} {} {} {}", airline, type, e.cargo ? "cargo" : "pax", e.title));
            }
        }
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// "AAL B738 Title" per view of an airline map, sorted.
inline std::vector<std::string> airlineMapLines(const StringMap<TypeTitleViews>& map)
{
    std::vector<std::string> lines;
    for (const auto& [airline, types] : map) {
        for (const auto& [type, titles] : types) {
            for (const std::string_view title : titles) {
                lines.push_back(fmt::format("{} {} {}", airline, type, title));
            }
        }
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// "B738 Title" per view of a type map, sorted.
inline std::vector<std::string> typeMapLines(const TypeTitleViews& map)
{
    std::vector<std::string> lines;
    for (const auto& [type, titles] : map) {
        for (const std::string_view title : titles) {
            lines.push_back(fmt::format("{} {}", type, title));
        }
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// "N123AB Title" per registration, sorted.
inline std::vector<std::string> regcodeLines()
{
    std::vector<std::string> lines;
    for (const auto& [reg, title] : g_regcodeTitles) {
        lines.push_back(fmt::format("{} {}", reg, title));
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

inline std::vector<std::string> specialTitles()
{
    return sorted(g_specialLiveryTitles);
}

// Whether the view's characters lie inside a title string stored in the index.
inline bool viewsIntoIndex(std::string_view view)
{
    for (const auto& [airline, types] : g_liveryIndex) {
        for (const auto& [type, entries] : types) {
            for (const LiveryTitleEntry& e : entries) {
                if (view.data() == e.title.data() && view.size() == e.title.size()) {
                    return true;
                }
            }
        }
    }
    return false;
}

class LiveryTablesTest : public ztest::DownloadServerTest {
protected:
    void SetUp() override
    {
        DownloadServerTest::SetUp();
        clearTables();
        std::filesystem::create_directories(g_inputDir());
        std::filesystem::create_directories(g_outputInfoDir());
    }
    void TearDown() override
    {
        clearTables();
        ui::headless::reset();
        DownloadServerTest::TearDown();
    }

    static void clearTables()
    {
        gf_resetLiveryIndex();
        g_scannedLiveries.clear();
        g_dontUseTitles.clear();
        gf_clearDbaseTables();
    }

    // The list as the scan leaves it: in the given order (tests give it sorted, or not on purpose).
    static void setLiveries(const std::vector<Livery>& liveries)
    {
        g_scannedLiveries.clear();
        for (const Livery& l : liveries) {
            g_scannedLiveries.emplace_back(0, l.airline, l.type, l.cargo, l.title, l.atcId, false);
        }
    }
    // The index and the type maps of the liveries, the tables the similar types and statistics read.
    static void buildIndexAndTypeMaps(const std::vector<Livery>& liveries)
    {
        setLiveries(liveries);
        gf_buildLiveryIndex();
        gf_buildTypeLiveryMaps();
    }

    void serveRegcodes(const std::string& xml) const
    {
        serveZip("aig/AIG-regcodes.zip", {{"AIG-regcodes.xml", xml}});
    }

    static void writeOfflineFile(const std::string& name, const std::string& bytes)
    {
        ztest::writeFile(g_myRegcodesDir() / name, bytes);
    }

    // The main window with its controls, as WM_CREATE builds them.
    static void openWindow()
    {
        ui::headless::reset();
        gf_setStartUpBodyForTest(+[](std::stop_token) {});
        ASSERT_TRUE(gf_openMainWindow());
    }

    int logCount(const std::string& line) const
    {
        const auto lines = logLines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
};

}  // namespace livtest
