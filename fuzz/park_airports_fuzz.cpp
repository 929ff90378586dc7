// airports/my_park_airports.txt, the user-editable park-airport list: read at
// the start, then rewritten with the reserved stand of the first airport, which
// must keep every airport the file listed.

#include "fuzz_target.h"

#include "airports/airport_list.h"
#include "airports/park/park_airport_list.h"
#include "airports/park/park_airport_state.h"
#include "foundation/program_paths.h"
#include "foundation/settings/settings_catalogue.h"
#include "platform/ui/headless/headless_ui.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>

namespace zfuzz {

namespace {

void lf_setAirports()
{
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    g_parMsfs2020.value = true;
    std::filesystem::create_directories(workFolder() / "airports" / "my_thirdparty");
    // Sorted by code, as the airport list is.
    g_airports = {{"EDDM", "MUC", 48.353783, 11.786086, 1487},
                  {"EGLL", "LHR", 51.4775, -0.461389, 83},
                  {"EHAM", "AMS", 52.308601, 4.763889, -11},
                  {"LOWW", "VIE", 48.110278, 16.569722, 600}};
}

std::set<std::string> lf_listedAirports()
{
    std::set<std::string> codes;
    std::lock_guard lock(g_standsMutex);
    for (const ParkAirportEntry& e : g_parkAirports) {
        codes.insert(e.icao);
    }
    return codes;
}

}  // namespace

std::vector<Seed> seeds()
{
    // The list tests' files.
    return {
        {"double", "EGLL\nEGLL,A12\n"},
        {"blanks", "EGLL , A12\r\n\tLOWW\t\n"},
        {"parts", "EGLL,\nEGLL,A12,3\nLOWW,B7\n,A12\negll\n"},
        {"empty-lines", "\n\nEHAM,D2\n\n"},
        {"bom", "\xEF\xBB\xBF" "EHAM,D2\nEDDM,12\n"},
        {"utf16", std::string("\xFF\xFE" "E\0H\0A\0M\0,\0D\0" "2\0\r\0\n\0", 20)},
    };
}

std::vector<std::string> dictionary()
{
    return {"EHAM", "EGLL", "EDDM", "LOWW", ",", "\r\n", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
}

void readInput(std::string_view input)
{
    lf_setAirports();
    // The status lines of unknown airports repaint the window, which no message loop serves here:
    // the stand-in layer's record of them would grow with every input.
    ui::headless::reset();
    writeInput(g_myParkAirportsFile(), input);
    (void)gf_readParkAirports();
    const std::set<std::string> listed = lf_listedAirports();
    if (listed.empty()) {
        return;
    }
    {
        std::lock_guard lock(g_standsMutex);
        g_parkAirports.front().stand = "D7";
        (void)gf_writeParkAirportEntry();
    }
    (void)gf_readParkAirports();
    // An airport may come in (a line the reader refused for a stray carriage
    // return reads once the rewrite has normalised its end); none may go.
    const std::set<std::string> reread = lf_listedAirports();
    if (!std::includes(reread.begin(), reread.end(), listed.begin(), listed.end())) {
        const auto joined = [](const std::set<std::string>& codes) {
            std::string text;
            for (const std::string& c : codes) {
                text += c + " ";
            }
            return text;
        };
        std::ifstream in(g_myParkAirportsFile(), std::ios::binary);
        const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::fprintf(stderr, "the rewritten list lost airports: read %s, read again %s, file:\n%s\n",
                     joined(listed).c_str(), joined(reread).c_str(), file.c_str());
        std::abort();
    }
}

}  // namespace zfuzz
