// The park airport's parking file (from the download server's archive or made
// by the add-on airport scan): its meta block, parameters and stands with
// their options, loaded as the program loads it.

#include "airport_files.h"

#include "data_files.h"
#include "demo_data.h"

namespace zfuzz {

std::vector<Seed> seeds()
{
    setParkAirport();
    std::vector<Seed> out;
    out.push_back({"example", writtenAirportFile(ztest::learnedAirportFile(), false)});
    out.push_back({"example-learned-form", writtenAirportFile(ztest::learnedAirportFile(), true)});
    // The demo's archive, as the data generator writes it for the download server.
    const std::filesystem::path server = workFolder() / "seed-server";
    int count = 0;
    for (const std::string& relative : datagen::gf_writeParkingFiles(demoData(), server)) {
        if (count++ == 4) {
            break;
        }
        std::ifstream in(server / relative, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        out.push_back({"demo" + std::to_string(count), text.str()});
    }
    std::filesystem::remove_all(server);
    return out;
}

std::vector<std::string> dictionary()
{
    return withNumberEdges({"<meta>", "<info name=\"", "author", "version", "date", "<parameters>",
                            "<parameter name=\"", "value=\"", "altitude", "publisher", "airport_name", "Qf_real",
                            "Qf_soft", "RT_traffic_week", "<parkpositions>", "<parkpos ", "id=\"", "latitude=\"",
                            "longitude=\"", "heading=\"", "radius=\"", "cargo=\"", "ramp=\"", "heli=\"", "<opt ",
                            "cs=\"", "reg=\"", "airl=\"", "type=\"", "soft=\"", "day=\"", "hh=\"", "nan", "inf"});
}

void readInput(std::string_view input)
{
    setParkAirport();
    writeInput(g_apfLocation, input);
    loadParkAirportFile();
}

}  // namespace zfuzz
