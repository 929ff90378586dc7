#pragma once
// What the two airport-file targets share: EHAM as the park airport, the
// writer of the example airport file (ztest::learnedAirportFile), and the
// load of the park airport's file with its learned file, as the program does
// when the park airport changes.

#include "fuzz_target.h"

#include "airports/parking_file_fixture.h"

#include "airports/files/airport_file.h"
#include "airports/files/learned_file_path.h"
#include "airports/files/parking_file_writer.h"
#include "airports/park/park_airport_state.h"
#include "airports/park/park_file_load.h"
#include "foundation/settings/settings_catalogue.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>

namespace zfuzz {

// The local location of the park airport's file; its learned file follows from it.
inline constexpr const char* g_apfLocation = "airports/my_simaddon/EHAM.xml";

inline void setParkAirport()
{
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    g_parMsfs2020.value = true;
    g_metaCopyright.assign("(c) fuzz airports");
    g_regcodeTable = {{"PH-BXA", {"KLM", "B738", "", false}}, {"PH-EXA", {"KLC", "E190", "", false}}};
    std::lock_guard lock(g_standsMutex);
    g_parkAirport = AirportInfo{"EHAM", "AMS", 52.308601, 4.763889, -11.0};
}

inline std::filesystem::path learnedFile()
{
    return gf_learnedFilePath(g_apfLocation, "simaddon");
}

// The file the writer makes of the airport file, in full or learned mode.
inline std::string writtenAirportFile(const AirportFile& file, bool learnedMode)
{
    const std::filesystem::path path = workFolder() / "seed.xml";
    if (!gf_writeAirportFile(file, path, learnedMode)) {
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::filesystem::remove(path);
    return text.str();
}

// The park airport's load; every failure comes back as the text it shows.
inline void loadParkAirportFile()
{
    AirportFileInfo info;
    QualityFactors qf;
    (void)gf_readApf(g_apfLocation, info, qf);
}

}  // namespace zfuzz
