// The registration codes of the data base (its "dbase" section of scrambled
// records) and the lookup of a registration in them, as the livery matching
// asks it of every received aircraft.

#include "fuzz_target.h"

#include "liveries/aircraft_dbase.h"
#include "liveries/dbase_fixture.h"
#include "liveries/regcode_lookup.h"

#include <stdexcept>

namespace zfuzz {

std::vector<Seed> seeds()
{
    // The input is the section's records, a line end, then the registrations to look up, one a line.
    return {
        {"records", dbtest::dbElement("PH-BXA", "KLM", "B738") + dbtest::dbElement("D-AIBA", "DLH", "A320", "", "0") +
                        dbtest::dbElement("N123AB", "", "C172", "PVT", "1") + "\nPH-BXA\nPHBXA\nDAIBA\nN123AB\nX"},
        {"duplicate", dbtest::dbElement("G-EUPT", "BAW", "A319") + dbtest::dbElement("G-EUPT", "SHT", "A319") +
                          "\nGEUPT\n"},
    };
}

std::vector<std::string> dictionary()
{
    return {"<db reg=\"", "airl=\"", "type=\"", "opr=\"", "cargo=\"1\"", "-", "\n"};
}

void readInput(std::string_view input)
{
    const std::size_t cut = input.find('\n');
    const std::string_view records = input.substr(0, cut);
    const std::string_view registrations = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);
    writeInput(g_dbaseTempFile(), dbtest::DbaseText().set("dbase", std::string(records)).text());
    gf_clearDbaseTables();
    try {
        gf_readDbaseFile(g_dbaseTempFile());
    } catch (const std::runtime_error&) {
        // The records did not keep the rest of the file well-formed, or an airline code is bad.
        return;
    }
    std::size_t from = 0;
    while (from <= registrations.size()) {
        const std::size_t end = std::min(registrations.find('\n', from), registrations.size());
        const std::string_view reg = registrations.substr(from, end - from);
        (void)gf_airlineOfReg(reg);
        (void)gf_operatorOfReg(reg);
        (void)gf_typeOfReg(reg);
        from = end + 1;
    }
}

}  // namespace zfuzz
