// zavik_datagen: makes the program's data files from their readable source.
//
//   zavik_datagen SOURCE [--server DIR] [--input DIR] [--output DIR] [--ai-packages DIR]
//                        [--addon-airports FILE --community DIR]
//
// --server DIR writes DIR/dbase/dbase.zip, DIR/aig/AIG-regcodes.zip and the
// airport parking files under DIR/MSFS/archive and DIR/MSFS2024/archive (the
// download server's layout); --input DIR writes fixes.xml, airports_msfs.xml
// and airports_msfs_names.xml into DIR (the program's input folder); --output
// DIR writes LiveriesScanned.xml into DIR (the program's output folder);
// --ai-packages DIR writes AI aircraft packages for a Community folder into
// DIR; --addon-airports FILE writes the add-on airport packages FILE describes
// into the Community folder DIR.

#include "addon_packages.h"
#include "community_liveries.h"
#include "data_files.h"
#include "data_source.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace fs = std::filesystem;

namespace {

int lf_usage()
{
    std::cerr << "usage: zavik_datagen SOURCE [--server DIR] [--input DIR] [--output DIR] [--ai-packages DIR]"
                 " [--addon-airports FILE --community DIR]\n";
    return 2;
}

void lf_writeText(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        return lf_usage();
    }
    fs::path serverDir;
    fs::path inputDir;
    fs::path outputDir;
    fs::path aiPackagesDir;
    fs::path addonAirportsFile;
    fs::path communityDir;
    for (int i = 2; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) {
            return lf_usage();
        }
        if (option == "--server") {
            serverDir = argv[++i];
        } else if (option == "--input") {
            inputDir = argv[++i];
        } else if (option == "--output") {
            outputDir = argv[++i];
        } else if (option == "--ai-packages") {
            aiPackagesDir = argv[++i];
        } else if (option == "--addon-airports") {
            addonAirportsFile = argv[++i];
        } else if (option == "--community") {
            communityDir = argv[++i];
        } else {
            return lf_usage();
        }
    }
    try {
        std::ifstream in(argv[1]);
        if (!in) {
            std::cerr << "cannot read " << argv[1] << "\n";
            return 1;
        }
        const datagen::DataSource source = datagen::gf_parseDataSource(in);
        const auto problems = datagen::gf_checkDataSource(source);
        for (const auto& problem : problems) {
            std::cerr << argv[1] << ": " << problem << "\n";
        }
        if (!problems.empty()) {
            return 1;
        }
        if (!serverDir.empty()) {
            fs::create_directories(serverDir / "dbase");
            datagen::gf_writeDbaseZip(source, serverDir / "dbase" / "dbase.zip");
            fs::create_directories(serverDir / "aig");
            datagen::gf_writeRegcodesZip(source, serverDir / "aig" / "AIG-regcodes.zip");
            datagen::gf_writeParkingFiles(source, serverDir);
        }
        if (!inputDir.empty()) {
            fs::create_directories(inputDir);
            lf_writeText(inputDir / "fixes.xml", datagen::gf_fixesXml(source));
            lf_writeText(inputDir / "airports_msfs.xml", datagen::gf_airportsXml(source));
            lf_writeText(inputDir / "airports_msfs_names.xml", datagen::gf_airportNamesXml(source));
        }
        if (!outputDir.empty()) {
            fs::create_directories(outputDir);
            lf_writeText(outputDir / "LiveriesScanned.xml", datagen::gf_liveriesScannedXml(source));
        }
        if (!aiPackagesDir.empty()) {
            datagen::gf_writeCommunityLiveries(source, aiPackagesDir);
        }
        if (addonAirportsFile.empty() != communityDir.empty()) {
            return lf_usage();
        }
        if (!addonAirportsFile.empty()) {
            std::ifstream packages(addonAirportsFile);
            if (!packages) {
                std::cerr << "cannot read " << addonAirportsFile.string() << "\n";
                return 1;
            }
            datagen::gf_writeAddonPackages(datagen::gf_parseAddonPackages(packages), communityDir);
        }
    } catch (const std::exception& e) {
        std::cerr << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
