// Reading aircraft.cfg files into liveries, one file after the other as one
// scan worker does, against reading the same files' bytes alone: the
// difference is what the line rules, the sections and the livery making cost
// beyond the file system.

#include "floor_ratio.h"
#include "liveries/aircraft_dbase.h"
#include "liveries/scan/livery_workers.h"
#include "liveries/scan/scan_reports.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int lf_fileCount = 5000;
constexpr int lf_sectionsPerFile = 10;
const char* const lf_types[] = {"A320", "B738", "B744", "A20N", "B763"};
const char* const lf_airlines[] = {"DLH", "KLM", "BAW", "EWG", "FDX", "AFR", "UAL", "DAL"};

// One [fltsim.N] section as AI packages write them.
std::string lf_section(int file, int n)
{
    const char* airline = lf_airlines[(file + n) % 8];
    return fmt::format(
        "[fltsim.{0}]\n"
        "title = \"AI {1} {2} {5}-{0}\"\n"
        "sim = aircraft\n"
        "model = \"\"\n"
        "panel = \"\"\n"
        "sound = \"\"\n"
        "texture = \"{1}_{0}\"\n"
        "kb_checklists = \"\"\n"
        "kb_reference = \"\"\n"
        "atc_id = \"D-A{3:03}{0}\"\n"
        "atc_airline = \"Airline {1}\"\n"
        "atc_flight_number = \"1{0}\"\n"
        "atc_heavy = 0\n"
        "atc_parking_types = \"{4}\"\n"
        "atc_parking_codes = \"{1}\"\n"
        "icao_airline = \"{1}\"\n"
        "ui_manufacturer = \"Maker\"\n"
        "ui_type = \"{2}\"\n"
        "ui_variation = \"{1} {0}\"\n"
        "ui_typerole = \"Commercial Airliner\"\n"
        "description = \"A livery of {1} for the {2}, painted as flown in {3}.\"\n"
        "\n",
        n, airline, lf_types[file % 5], file % 1000, n % 3 == 0 ? "CARGO" : "GATE,RAMP", file);
}

std::string lf_cfg(int file)
{
    std::string text = "[VERSION]\nmajor = 1\nminor = 0\n\n";
    for (int n = 0; n < lf_sectionsPerFile; ++n) {
        text += lf_section(file, n);
    }
    text += fmt::format(
        "[General]\natc_type = \"Maker\"\natc_model = \"{0}\"\nicao_type_designator = \"{0}\"\n"
        "icao_manufacturer = \"Maker\"\ncategory = airplane\n\n"
        "[EFFECTS]\nwake = fx_wake\nwater = fx_spray\ndirt = fx_tchdrt\n\n"
        "[LIGHTS]\nlight.0 = 3, -20.0, -5.0, 0.0, fx_navred\nlight.1 = 3, -20.0, 5.0, 0.0, fx_navgre\n",
        lf_types[file % 5]);
    return text;
}

class CfgTree {
public:
    CfgTree() : root_(fs::temp_directory_path() / fmt::format("zavik-bench-cfg-{}", ::getpid()))
    {
        for (int i = 0; i < lf_fileCount; ++i) {
            const fs::path folder = root_ / fmt::format("pkg{}", i / 100) / fmt::format("AI_{}", i);
            fs::create_directories(folder);
            files_.push_back(folder / "aircraft.cfg");
            std::ofstream(files_.back(), std::ios::binary) << lf_cfg(i);
        }
    }
    ~CfgTree()
    {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    const std::vector<fs::path>& files() const { return files_; }

private:
    fs::path root_;
    std::vector<fs::path> files_;
};

const CfgTree& lf_tree()
{
    static const CfgTree tree;
    return tree;
}

void lf_fillTables()
{
    gf_clearDbaseTables();
    for (const char* type : lf_types) {
        g_knownTypes.insert(type);
    }
    g_largeTypes = {"A320", "B738", "A20N"};
    g_heavyTypes = {"B744", "B763"};
    for (const char* airline : lf_airlines) {
        g_icaoAirlines.insert(airline);
    }
    g_icaoAirlines.insert("PVT");
    g_icaoAirlines.insert("ZZZ");
}

void BM_ParseAircraftCfgFiles(benchmark::State& state)
{
    const auto& files = lf_tree().files();
    lf_fillTables();
    std::size_t liveries = 0;
    for (auto _ : state) {
        state.PauseTiming();
        gf_clearScanReports();  // a fresh scan: every title is new again
        liveries = 0;
        state.ResumeTiming();
        for (const fs::path& file : files) {
            liveries += gf_searchLiveriesinFile(1, file).size();
        }
    }
    state.counters["files"] = static_cast<double>(files.size());
    state.counters["liveries"] = static_cast<double>(liveries);
    gf_clearScanReports();
    gf_clearDbaseTables();
}

void BM_ReadAircraftCfgBytes(benchmark::State& state)
{
    const auto& files = lf_tree().files();
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const fs::path& file : files) {
            std::ifstream in(file, std::ios::binary | std::ios::ate);
            std::string content(static_cast<std::size_t>(in.tellg()), '\0');
            in.seekg(0);
            in.read(content.data(), static_cast<std::streamsize>(content.size()));
            bytes += static_cast<std::size_t>(in.gcount());
            benchmark::DoNotOptimize(content.data());
        }
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

}  // namespace

BENCHMARK(BM_ParseAircraftCfgFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAircraftCfgBytes)->Unit(benchmark::kMillisecond);

static const bool lf_goals = zbench::ratioGoal("BM_ParseAircraftCfgFiles", "BM_ReadAircraftCfgBytes", 2.0);

ZAVIK_BENCHMARK_MAIN()
