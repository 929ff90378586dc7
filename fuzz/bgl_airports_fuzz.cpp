// A compiled scenery (BGL) file of an add-on package: the scan's check for an
// airport section on the file, then the decoding of its airports, helipads
// and parking spots.

#include "fuzz_target.h"

#include "support/bgl_fixtures.h"

#include "airports/scan/bgl_airport_reader.h"
#include "airports/scan/bgl_file_checks.h"

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <stdexcept>

namespace zfuzz {

namespace {

std::string lf_text(const std::vector<std::uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

std::vector<Seed> seeds()
{
    using ztest::bglAirport;
    using ztest::bglFileOf;
    using ztest::bglSpot;
    const double lat = 50.0333;
    const double lon = 8.5706;
    const datagen::BglAirport eddf =
        bglAirport("EDDF", {datagen::BglHelipad{lat, lon, 20.0f}},
                   {bglSpot(10, 1, 8, 25.0f, lat, lon, 90.0f), bglSpot(10, 1, 8, 25.0f, lat + 0.001, lon),
                    bglSpot(12, 7, 5, 40.0f, lat, lon + 0.001, 0.0f, 2), bglSpot(1, 4095, 13, 250.0f, lat, lon),
                    bglSpot(63, 0, 14, 0.5f, lat, lon)});
    const datagen::BglAirport egll = bglAirport("EGLL", {}, {bglSpot(0, 3, 1, 20.0f, 51.4, -0.4)});
    std::vector<Seed> out;
    out.push_back({"one", lf_text(datagen::gf_bglBytes(bglFileOf({eddf})))});
    out.push_back({"two", lf_text(datagen::gf_bglBytes(bglFileOf({eddf, egll})))});
    {
        auto file = bglFileOf({eddf, egll});
        file.sections.insert(file.sections.begin(), datagen::BglSection{0x19, false, 0});
        file.sections.push_back(datagen::BglSection{3, false, 1});
        out.push_back({"sections", lf_text(datagen::gf_bglBytes(file))});
    }
    {
        auto file = bglFileOf({eddf});
        file.sections[0].twentyByteEntries = true;
        out.push_back({"wide", lf_text(datagen::gf_bglBytes(file))});
    }
    {
        datagen::BglAirport first = eddf;
        first.subRecords.insert(first.subRecords.begin(), datagen::BglRawRecord{0x0004, std::vector<std::uint8_t>(58), {}});
        auto file = bglFileOf({first, egll});
        file.records.insert(file.records.begin() + 1, datagen::BglRawRecord{0x0003, std::vector<std::uint8_t>(10), {}});
        out.push_back({"raw", lf_text(datagen::gf_bglBytes(file))});
    }
    {
        // A names section between two airport sections: the first walk runs into its text.
        const char names[] = "Frankfurt Main\0London Heathrow";
        auto file = bglFileOf({eddf});
        file.records.emplace_back(datagen::BglSectionData{std::vector<std::uint8_t>(std::begin(names), std::end(names))});
        file.records.emplace_back(egll);
        file.sections.push_back(datagen::BglSection{0x27, false, 1});
        file.sections.push_back(datagen::BglSection{3, false, 2});
        out.push_back({"names", lf_text(datagen::gf_bglBytes(file))});
    }
    return out;
}

std::vector<std::string> dictionary()
{
    // Little-endian header size, section type, record ids (airport, helipad, parking list), entry sizes.
    return {std::string("\x38\0\0\0", 4), std::string("\x03\0\0\0", 4), std::string("\x56\0", 2),
            std::string("\x26\0", 2), std::string("\xE7\0", 2), std::string("\x10\0\0\0", 4),
            std::string("\x14\0\0\0", 4), std::string("\xFF\xFF\xFF\xFF", 4), std::string("\0\0\0\x80", 4)};
}

void readInput(std::string_view input)
{
    static const std::filesystem::path file = workFolder() / "scenery" / "EDDF.bgl";
    writeInput(file, input);
    (void)gf_bglHasAirportSection(file);
    std::vector<std::uint8_t> bytes(input.begin(), input.end());
    gf_padToWords(bytes);
    ztest::RecordingSink sink;
    // A field of an airport record or of the section table past the end of the
    // file ends the decoding, as the reader says.
    try {
        gf_readBglAirports(BglBytes(bytes), "EDDF.bgl", sink);
    } catch (const std::out_of_range&) {
    }
}

}  // namespace zfuzz
