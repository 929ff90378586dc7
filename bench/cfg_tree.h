#pragma once
// The generated package tree the livery-scan benchmarks read: 5,000
// aircraft.cfg files of 10 [fltsim.N] sections each, as AI packages write
// them (50,000 liveries), under a temporary folder made once per program, the
// data base tables their codes need, and the floor: reading the same files'
// bytes with one thread. The same tree can also come with each livery's
// texture folder, as installed packages hold them (200,000 texture files).

#include "liveries/aircraft_dbase.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace cfgtree {

namespace fs = std::filesystem;

inline constexpr int fileCount = 5000;
inline constexpr int sectionsPerFile = 10;
// The files of one livery's texture folder, named as packages name them.
inline const char* const textureFiles[] = {"texture.cfg", "FUSELAGE_ALBD.PNG.DDS", "TAIL_ALBD.PNG.DDS",
                                           "WINGS_ALBD.PNG.DDS"};
inline const char* const types[] = {"A320", "B738", "B744", "A20N", "B763"};
inline const char* const airlines[] = {"DLH", "KLM", "BAW", "EWG", "FDX", "AFR", "UAL", "DAL"};

// One [fltsim.N] section as AI packages write them.
inline std::string section(int file, int n)
{
    const char* airline = airlines[(file + n) % 8];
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
        n, airline, types[file % 5], file % 1000, n % 3 == 0 ? "CARGO" : "GATE,RAMP", file);
}

inline std::string cfgText(int file)
{
    std::string text = "[VERSION]\nmajor = 1\nminor = 0\n\n";
    for (int n = 0; n < sectionsPerFile; ++n) {
        text += section(file, n);
    }
    text += fmt::format(
        "[General]\natc_type = \"Maker\"\natc_model = \"{0}\"\nicao_type_designator = \"{0}\"\n"
        "icao_manufacturer = \"Maker\"\ncategory = airplane\n\n"
        "[EFFECTS]\nwake = fx_wake\nwater = fx_spray\ndirt = fx_tchdrt\n\n"
        "[LIGHTS]\nlight.0 = 3, -20.0, -5.0, 0.0, fx_navred\nlight.1 = 3, -20.0, 5.0, 0.0, fx_navgre\n",
        types[file % 5]);
    return text;
}

class CfgTree {
public:
    // With textures, each livery's folder texture.<texture value> holds the
    // textureFiles (empty: the scan never reads them).
    explicit CfgTree(bool textures = false)
        : root_(fs::temp_directory_path() /
                fmt::format("zavik-bench-cfg-{}{}", textures ? "textures-" : "", ::getpid()))
    {
        for (int i = 0; i < fileCount; ++i) {
            const fs::path folder = root_ / fmt::format("pkg{}", i / 100) / fmt::format("AI_{}", i);
            fs::create_directories(folder);
            files_.push_back(folder / "aircraft.cfg");
            std::ofstream(files_.back(), std::ios::binary) << cfgText(i);
            for (int n = 0; textures && n < sectionsPerFile; ++n) {
                const fs::path textureFolder = folder / fmt::format("texture.{}_{}", airlines[(i + n) % 8], n);
                fs::create_directory(textureFolder);
                for (const char* name : textureFiles) {
                    const int fd = ::open((textureFolder / name).c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
                    if (fd < 0) {
                        throw std::runtime_error("cannot make " + (textureFolder / name).string());
                    }
                    ::close(fd);
                    ++textureFileCount_;
                }
            }
        }
    }
    ~CfgTree()
    {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    const fs::path& root() const { return root_; }
    const std::vector<fs::path>& files() const { return files_; }
    int textureFileCount() const { return textureFileCount_; }

private:
    fs::path root_;
    std::vector<fs::path> files_;
    int textureFileCount_ = 0;
};

inline const CfgTree& tree()
{
    static const CfgTree tree;
    return tree;
}

inline void fillTables()
{
    gf_clearDbaseTables();
    for (const char* type : types) {
        g_knownTypes.insert(type);
    }
    g_largeTypes = {"A320", "B738", "A20N"};
    g_heavyTypes = {"B744", "B763"};
    for (const char* airline : airlines) {
        g_icaoAirlines.insert(airline);
    }
    g_icaoAirlines.insert("PVT");
    g_icaoAirlines.insert("ZZZ");
}

// The floor: the files' bytes read one after the other.
inline void BM_ReadAircraftCfgBytes(benchmark::State& state)
{
    const auto& files = tree().files();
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

}  // namespace cfgtree
