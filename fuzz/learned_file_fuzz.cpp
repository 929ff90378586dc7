// The learned file of the park airport (written by the program when the user
// leaves it, or made by hand): its settings, learned radii and cargo marks,
// options and hand-made stands, merged into the archived file's stands as the
// park airport's load does.

#include "airport_files.h"

namespace zfuzz {

std::vector<Seed> seeds()
{
    setParkAirport();
    AirportFile handmade = ztest::learnedAirportFile();
    for (Stand& stand : handmade.stands) {
        stand.manual = true;
    }
    return {
        {"learned", writtenAirportFile(ztest::learnedAirportFile(), true)},
        {"handmade", writtenAirportFile(handmade, true)},
        {"full", writtenAirportFile(ztest::learnedAirportFile(), false)},
    };
}

std::vector<std::string> dictionary()
{
    return withNumberEdges({"<meta>", "<info name=\"", "author", "version", "date", "<parameters>",
                            "<parameter name=\"", "value=\"", "handmade", "airport_name", "parking_percentage",
                            "<parkpositions>", "<parkpos ", "id=\"", "manual=\"true\"", "radius_change=\"",
                            "cargo_change=\"", "radius=\"", "<opt ", "cs=\"", "reg=\"", "airl=\"", "type=\"",
                            "soft=\"", "day=\"", "hh=\"", ":", "nan", "inf"});
}

void readInput(std::string_view input)
{
    setParkAirport();
    // The archived file, the same for every input.
    static const bool archived = [] {
        writeInput(g_apfLocation, writtenAirportFile(ztest::learnedAirportFile(), false));
        return true;
    }();
    (void)archived;
    writeInput(learnedFile(), input);
    loadParkAirportFile();
}

}  // namespace zfuzz
