// The aircraft data base as downloaded (input/temp2.xml): every section read
// and unscrambled into the tables.

#include "fuzz_target.h"

#include "data_files.h"
#include "demo_data.h"
#include "liveries/aircraft_dbase.h"
#include "liveries/dbase_fixture.h"

#include <stdexcept>

namespace zfuzz {

std::vector<Seed> seeds()
{
    // Only the wingspan's type code goes through gf_encryptType here; the values of the similar
    // types and the db elements come from the dbtest helpers.
    dbtest::DbaseText text;
    text.set("similar_types", "<similar types=\"" + dbtest::types({"B738", "B38M"}) + "\"/>")
        .set("publishers", "<pub names=\"FSLTL,fsltl\"/><pub names=\"AIG\"/>")
        .set("wingspans", "<wingspan type=\"" + gf_encryptType("B738") + "\" meters=\"35.8\"/>")
        .set("thirdparties20", "<thirdpartie20 pub=\"FlyTampa\" arpts=\"EHAM 1.2,LOWW 2\"/>")
        .set("dbase", dbtest::dbElement("PH-BXA", "KLM", "B738") + dbtest::dbElement("N123AB", "", "C172", "PVT", "1"));
    // The minimal seed is a DbaseText on which no section was set, so mutations also start from a
    // file without the entries above.
    return {
        {"fixture", text.text()},
        {"fixture-minimal", dbtest::DbaseText().text()},
        {"demo", datagen::gf_dbaseXml(demoData())},
    };
}

std::vector<std::string> dictionary()
{
    // The attribute words stop right after the opening quote, so bytes inserted behind one land in
    // the value that is read.
    return withNumberEdges({"<aircrafts>", "<aircraft types=\"", "<ICAO codes=\"", "<similar types=\"", "<pub names=\"", "<wingspan type=\"", "meters=\"", "<thirdpartie20 pub=\"", "arpts=\"", "<db reg=\"", "airl=\"", "opr=\"", "cargo=\"", "<dbase>", "<wingspans>", "<publishers>"});
}

void readInput(std::string_view input)
{
    writeInput(g_dbaseTempFile(), input);
    // Cleared before the read, not after it, so rows left by an input that threw halfway cannot
    // reach the next one.
    gf_clearDbaseTables();
    try {
        gf_readDbaseFile(g_dbaseTempFile());
    } catch (const std::runtime_error&) {
        // User errors 60 and 61, sys errors 288 and 299, a bad airline code.
    }
}

}  // namespace zfuzz
