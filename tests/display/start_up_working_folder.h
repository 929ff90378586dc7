#pragma once
// A working folder in which the real program's start-up runs to its end: docs,
// the demo data's input files, a RealTraffic licence, a parameters.xml pointing
// at the local stand-in server and at a simulator packages folder (its
// Community folder holding the demo's AI packages, which the start-up's livery
// scan reads), and the server holding the demo data base and registration
// codes, the program's own release version and a set of MSFS 2024 add-on
// airport links. The server runs in the test process.

#include "foundation/files/zip_archive.h"
#include "standin_server.h"
#include "support/fixture_texts.h"
#include "support/test_env.h"

#include <filesystem>
#include <string>

namespace ztest {

class StartUpWorkingFolder {
public:
    // Fills work (which holds docs) and the settings folder below roaming; serves below root.
    StartUpWorkingFolder(const std::filesystem::path& root, const std::filesystem::path& work,
                         const std::filesystem::path& roaming)
        : work_(work), roaming_(roaming), packages_(root / "msfs" / "Packages")
    {
        namespace fs = std::filesystem;
        const fs::path demo = fs::path(ZAVIK_BIN_DIR).parent_path() / "demo";
        const fs::path serverRoot = root / "server";
        fs::create_directories(work / "input");
        for (const char* name : {"fixes.xml", "airports_msfs.xml"}) {
            fs::copy_file(demo / "input" / name, work / "input" / name);
        }
        fs::create_directories(serverRoot / "dbase");
        fs::copy_file(demo / "downloads" / "dbase" / "dbase.zip", serverRoot / "dbase" / "dbase.zip");
        fs::create_directories(serverRoot / "aig");
        fs::copy_file(demo / "downloads" / "aig" / "AIG-regcodes.zip", serverRoot / "aig" / "AIG-regcodes.zip");
        writeFile(serverRoot / "release" / "version.json", "10.4.3\r\n");
        writeFile(serverRoot / "mysimaddon24" / "version.json", R"({"major": 1, "minor": 2, "patch": 0})");
        ZipWriter links(serverRoot / "mysimaddon24" / "my_simaddon2024.zip");
        links.create();
        links.addText("links/EGLL.xml", "<egll/>");
        links.close();
        writeFile(work / "RealTraffic.lic", licenceFileText("abcdefgh-1234-5678", "display test"));
        fs::create_directories(packages_ / "Official");
        fs::create_directories(packages_ / "Community");
        fs::copy(demo / "ai-packages", packages_ / "Community", fs::copy_options::recursive);

        server.serveDownloads(serverRoot);
        server.start();
        writeParameters("");
    }

    // A start without a livery scan: the demo installation's scanned liveries
    // in output/LiveriesScanned.xml, and SCAN_LIVERIES off.
    void readLiveriesBack() const
    {
        namespace fs = std::filesystem;
        const fs::path demo = fs::path(ZAVIK_BIN_DIR).parent_path() / "demo";
        fs::create_directories(work_ / "output");
        fs::copy_file(demo / "output" / "LiveriesScanned.xml", work_ / "output" / "LiveriesScanned.xml");
        writeParameters(parameterEntry("SCAN_LIVERIES", "false"));
    }
    ~StartUpWorkingFolder() { server.stop(); }
    StartUpWorkingFolder(const StartUpWorkingFolder&) = delete;
    StartUpWorkingFolder& operator=(const StartUpWorkingFolder&) = delete;

    // The status the run phase shows first, while it waits for the simulator (no scenario here).
    static constexpr const char* runPhaseText = "Waiting for MSFS 2020 ...";

    standin::StandinServer server;

private:
    void writeParameters(const std::string& more) const
    {
        writeFile(roaming_ / "Zavik" / "parameters.xml",
                  parametersXml(parameterEntry("PROGRAM_VERSION", "10.4.3") +
                                parameterEntry("DOWNLOAD_BASE_URL", server.downloadBaseUrl()) +
                                parameterEntry("MSFS_INSTALL_PATH", packages_.string()) + more));
    }

    std::filesystem::path work_;
    std::filesystem::path roaming_;
    std::filesystem::path packages_;
};

}  // namespace ztest
