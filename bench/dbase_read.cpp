// Reading an aircraft data base of realistic size, and parsing the same file
// with pugixml alone: the difference is what our own reading costs beyond the
// parser (unscrambling, splitting lists, filling the tables).

#include "data_files.h"
#include "floor_ratio.h"
#include "realistic_dbase.h"
#include "liveries/aircraft_dbase.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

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
            std::ofstream(path, std::ios::binary) << datagen::gf_dbaseXml(zbench::realisticDbaseSource(registrations));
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
