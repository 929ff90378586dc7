// The scenery (BGL) reader of the add-on airport scan over a tree of add-on
// airport packages, and a plain read of the same files' bytes: the difference
// is what decoding the airports costs beyond getting the bytes (no link
// files, no generated files, no downloads).

#include "airports/scan/bgl_airport_reader.h"
#include "airports/scan/bgl_bytes.h"
#include "bgl_builder.h"
#include "floor_ratio.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int lf_packageCount = 520;
constexpr int lf_spotsLeast = 60;   // parking spots of an airport
constexpr int lf_spotsMost = 400;
constexpr int lf_helipadsMost = 6;
constexpr std::size_t lf_standsPerApron = 40;
constexpr std::size_t lf_twiceNamedEvery = 50;  // spots
// What an airport record holds besides its stands, in bytes: runways with
// their ends and lights, taxiway points, paths and names (a few thousand of
// them at a large airport), aprons with their triangulated surfaces.
constexpr std::size_t lf_runwayBytes = 600;  // each of 2 to 4 runways
constexpr std::size_t lf_taxiwayBytesLeast = 30000;
constexpr std::size_t lf_taxiwayBytesMost = 120000;
constexpr std::size_t lf_apronBytesLeast = 20000;
constexpr std::size_t lf_apronBytesMost = 90000;
constexpr int lf_objectRecordsMost = 400;  // scenery objects (buildings, jetways, vehicles) after the airport
constexpr std::size_t lf_objectRecordBytes = 136;

std::string lf_icao(int n)
{
    std::string code = "K";
    for (int i = 0; i < 3; ++i) {
        code += static_cast<char>('A' + n % 26);
        n /= 26;
    }
    return code;
}

// An add-on airport shaped like a real one: runways, taxiways and aprons (read
// past by their sizes), helipads, one parking list of named spots with
// airline codes, and scenery objects after the airport section.
datagen::BglFile lf_airportScenery(int n, std::mt19937& rng)
{
    const auto between = [&](std::size_t least, std::size_t most) {
        return least + rng() % (most - least + 1);
    };
    datagen::BglAirport airport;
    airport.icao = lf_icao(n);
    airport.elevationMm = static_cast<std::int32_t>(between(0, 600000));
    for (std::size_t i = between(2, 4); i > 0; --i) {
        airport.subRecords.emplace_back(datagen::BglRawRecord{0x0004, std::vector<std::uint8_t>(lf_runwayBytes, 7), {}});
    }
    airport.subRecords.emplace_back(datagen::BglRawRecord{
        0x001A, std::vector<std::uint8_t>(between(lf_taxiwayBytesLeast, lf_taxiwayBytesMost), 9), {}});
    airport.subRecords.emplace_back(
        datagen::BglRawRecord{0x00D3, std::vector<std::uint8_t>(between(lf_apronBytesLeast, lf_apronBytesMost), 3), {}});
    const double lat = 30.0 + static_cast<double>(rng() % 2000) / 100.0;
    const double lon = -100.0 + static_cast<double>(rng() % 2000) / 100.0;
    for (std::size_t i = between(0, lf_helipadsMost); i > 0; --i) {
        airport.subRecords.emplace_back(datagen::BglHelipad{lat + 0.0001 * static_cast<double>(i), lon, 20.0f});
    }
    datagen::BglParkingList list;
    const std::size_t spots = between(lf_spotsLeast, lf_spotsMost);
    for (std::size_t i = 0; i < spots; ++i) {
        datagen::BglSpot spot;
        // Aprons A, B, C, ... of 40 stands each; now and then a name given twice.
        spot.nameCode = 12 + static_cast<int>(i / lf_standsPerApron);
        spot.number = static_cast<int>(1 + i % lf_standsPerApron - (i % lf_twiceNamedEvery == 1 ? 1 : 0));
        spot.type = static_cast<int>(1 + rng() % 11);
        spot.radiusM = static_cast<float>(between(12, 45));
        spot.headingDeg = static_cast<float>(rng() % 360);
        spot.lat = lat + 0.00005 * static_cast<double>(i);
        spot.lon = lon + 0.00003 * static_cast<double>(i % 50);
        spot.airlineCodes = static_cast<int>(rng() % 4);
        list.spots.push_back(spot);
    }
    airport.subRecords.emplace_back(std::move(list));

    datagen::BglFile file;
    file.sections = {datagen::BglSection{3, false, 0}, datagen::BglSection{0x25, false, 1}};
    file.records.emplace_back(std::move(airport));
    for (std::size_t i = between(40, lf_objectRecordsMost); i > 0; --i) {
        file.records.emplace_back(datagen::BglRawRecord{0x000B, std::vector<std::uint8_t>(lf_objectRecordBytes, 5), {}});
    }
    return file;
}

// The package tree, made once and removed at exit.
class SceneryTree {
public:
    SceneryTree()
    {
        root_ = fs::temp_directory_path() / ("zavik-bench-bgl-" + std::to_string(::getpid()));
        std::mt19937 rng(29);
        for (int n = 0; n < lf_packageCount; ++n) {
            const fs::path folder = root_ / "Community" / ("publisher-airport-" + lf_icao(n)) / "scenery" / "world";
            fs::create_directories(folder);
            const fs::path path = folder / (lf_icao(n) + ".bgl");
            datagen::gf_writeBytes(datagen::gf_bglBytes(lf_airportScenery(n, rng)), path.string());
            files_.push_back(path);
            bytes_ += fs::file_size(path);
        }
    }
    ~SceneryTree()
    {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    const std::vector<fs::path>& files() const { return files_; }
    std::uintmax_t bytes() const { return bytes_; }

private:
    fs::path root_;
    std::vector<fs::path> files_;
    std::uintmax_t bytes_ = 0;
};

SceneryTree& lf_tree()
{
    static SceneryTree tree;
    return tree;
}

// Keeps what a scan would act on: the airports and their stands.
class CountingSink : public ScannedAirportSink {
public:
    std::size_t airports = 0;
    std::size_t stands = 0;
    std::size_t lines = 0;
    void airportBegins(ScannedAirport&) override {}
    void airportRead(ScannedAirport& airport) override
    {
        ++airports;
        stands += airport.stands.size();
    }
    void scanLogLine(std::string) override { ++lines; }
};

void BM_ReadBglBytes(benchmark::State& state)
{
    const SceneryTree& tree = lf_tree();
    for (auto _ : state) {
        for (const fs::path& path : tree.files()) {
            auto bytes = gf_readBglFile(path);
            benchmark::DoNotOptimize(bytes);
        }
    }
    state.counters["files"] = static_cast<double>(tree.files().size());
    state.counters["bytes"] = static_cast<double>(tree.bytes());
}

void BM_BglReader(benchmark::State& state)
{
    const SceneryTree& tree = lf_tree();
    CountingSink sink;
    for (auto _ : state) {
        sink = CountingSink();
        for (const fs::path& path : tree.files()) {
            const auto bytes = gf_readBglFile(path);
            gf_readBglAirports(BglBytes(*bytes), path.native(), sink);
        }
        benchmark::DoNotOptimize(sink.stands);
    }
    state.counters["files"] = static_cast<double>(tree.files().size());
    state.counters["airports"] = static_cast<double>(sink.airports);
    state.counters["stands"] = static_cast<double>(sink.stands);
}

}  // namespace

BENCHMARK(BM_ReadBglBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BglReader)->Unit(benchmark::kMillisecond);

// Decoding the airports against reading the same files' bytes.
static const bool lf_goals = zbench::ratioGoal("BM_BglReader", "BM_ReadBglBytes", 1.5);

ZAVIK_BENCHMARK_MAIN()
