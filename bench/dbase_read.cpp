// Reading an aircraft data base of realistic size, and parsing the same file
// with pugixml alone: the difference is what our own reading costs beyond the
// parser (unscrambling, splitting lists, filling the tables).

#include "data_files.h"
#include "floor_ratio.h"
#include "liveries/aircraft_dbase.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int lf_typeCount = 1500;
constexpr int lf_airlineCount = 5000;
constexpr int lf_cargoEvery = 20;     // every 20th registration flies freight
constexpr int lf_operatorEvery = 8;   // every 8th has an operator of its own

std::string lf_base36(int value, int width)
{
    static const char symbols[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string text(static_cast<std::size_t>(width), 'A');
    for (int i = width - 1; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = symbols[value % 36];
        value /= 36;
    }
    return text;
}

// A data base shaped like the real one: a few thousand types and airlines,
// the given number of registrations.
datagen::DataSource lf_realisticSource(int registrations)
{
    datagen::DataSource source;
    for (int i = 0; i < lf_typeCount; ++i) {
        source.types.push_back({lf_base36(i, 4), i % 6, 8.0 + (i % 70)});
        if (i % 10 == 0) {
            source.similarGroups.push_back({lf_base36(i, 4), lf_base36(i + 1, 4), lf_base36(i + 2, 4)});
        }
    }
    source.cargoTypes = {lf_base36(3, 4), lf_base36(9, 4)};
    for (int i = 0; i < lf_airlineCount; ++i) {
        source.airlines.push_back(lf_base36(i, 3));
    }
    source.cargoOperators = {source.airlines[1], source.airlines[2]};
    source.publishers = {"Northwind Scenery,northwind", "Harbour Sim,harboursim"};
    source.simaddons20 = {"LFPG", "KJFK"};
    source.thirdParties20 = {{"Northwind Scenery", {"EHAM2", "EDDF3"}}};
    static const char* const prefixes[] = {"D-", "PH-", "G-", "F-", "N", "EI-", "HB-", "OE-", "9H-", "C-"};
    for (int i = 0; i < registrations; ++i) {
        const int n = i / 10;
        source.registrations.push_back({std::string(prefixes[i % 10]) + lf_base36(n, 4),
                                        source.airlines[static_cast<std::size_t>(n % lf_airlineCount)],
                                        source.types[static_cast<std::size_t>(i % lf_typeCount)].code,
                                        i % lf_operatorEvery == 0 ? source.airlines[7] : std::string(),
                                        i % lf_cargoEvery == 0});
    }
    return source;
}

// The generated file for a registration count, made once and removed at exit.
class DbaseFiles {
public:
    ~DbaseFiles()
    {
        std::error_code ec;
        for (const auto& [count, path] : files) {
            fs::remove(path, ec);
        }
    }

    const fs::path& forCount(int registrations)
    {
        auto it = files.find(registrations);
        if (it == files.end()) {
            const fs::path path =
                fs::temp_directory_path() / ("zavik-bench-dbase-" + std::to_string(registrations) + ".xml");
            std::ofstream(path, std::ios::binary) << datagen::gf_dbaseXml(lf_realisticSource(registrations));
            it = files.emplace(registrations, path).first;
        }
        return it->second;
    }

private:
    std::map<int, fs::path> files;
};

DbaseFiles lf_files;

void BM_ReadDbaseFile(benchmark::State& state)
{
    const fs::path& path = lf_files.forCount(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The program reads into empty tables, once: emptying them is no part of the read.
        state.PauseTiming();
        gf_clearDbaseTables();
        state.ResumeTiming();
        gf_readDbaseFile(path);
    }
    state.counters["registrations"] = static_cast<double>(g_regcodeTable.size());
    state.counters["bytes"] = static_cast<double>(fs::file_size(path));
    gf_clearDbaseTables();
}

void BM_ParseDbaseXmlOnly(benchmark::State& state)
{
    const fs::path& path = lf_files.forCount(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_file(path.c_str()));
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(path));
}

}  // namespace

BENCHMARK(BM_ReadDbaseFile)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseDbaseXmlOnly)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The read against pugixml's parse of the same file.
static const bool lf_goals = zbench::ratioGoal("BM_ReadDbaseFile/20000", "BM_ParseDbaseXmlOnly/20000", 3.0) &&
                             zbench::ratioGoal("BM_ReadDbaseFile/100000", "BM_ParseDbaseXmlOnly/100000", 3.0);

ZAVIK_BENCHMARK_MAIN()
