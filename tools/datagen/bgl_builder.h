#pragma once
// Compiled scenery (BGL) files from readable descriptions: airports with their
// helipads and parking spots, and records of any other kind, for the demo's
// add-on airport, the tests and the benchmarks. Only what the program reads is
// laid out; every other byte is 0. Any size can be overridden to build the
// damaged files a reader must survive.
//
// Layout: the 56-byte file header, one 20-byte header per section, one 16-byte
// subsection header per section, then the records one after the other.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace datagen {

struct BglHelipad {
    double lat = 0.0;  // degrees
    double lon = 0.0;
    float widthM = 20.0f;
};

struct BglSpot {
    int nameCode = 0;  // 0-63: "" r p np ep sep sp swp wp nwp g "" then 'A' + (code - 12) ...
    int number = 0;    // 0-4095
    int type = 1;      // 1-7 and 14 ramps, 5 cargo, 8-11 gates, 12 fuel, 13 vehicles
    float radiusM = 20.0f;
    float headingDeg = 0.0f;  // 0 = no heading
    double lat = 0.0;
    double lon = 0.0;
    int airlineCodes = 0;  // 4 bytes each after the spot
};

struct BglParkingList {
    std::vector<BglSpot> spots;
    std::optional<std::uint16_t> countOverride;  // the stored spot count
};

// Any other record: its id and body bytes after the 6-byte header.
struct BglRawRecord {
    std::uint16_t id = 0x0003;
    std::vector<std::uint8_t> body;
    std::optional<std::int32_t> sizeOverride;
};

using BglSubRecord = std::variant<BglHelipad, BglParkingList, BglRawRecord>;

struct BglAirport {
    std::string icao;                      // encoded as the format packs identifiers
    std::optional<std::uint32_t> rawIdent;  // stored instead of the encoded icao
    std::int32_t elevationMm = 0;
    std::vector<BglSubRecord> subRecords;  // in file order
    std::optional<std::int32_t> sizeOverride;
};

// The data of another kind of section (names, objects, terrain ...), written
// as it is: no record header, so a reader that walks on into it reads its
// bytes as one.
struct BglSectionData {
    std::vector<std::uint8_t> bytes;
};

using BglRecord = std::variant<BglAirport, BglRawRecord, BglSectionData>;

struct BglSection {
    std::uint32_t type = 3;  // 3 = airport
    bool twentyByteEntries = false;
    std::size_t firstRecord = 0;  // the record its subsection's records start at
};

struct BglFile {
    std::uint32_t headerSize = 0x38;
    std::vector<BglSection> sections{BglSection{}};
    std::vector<BglRecord> records;
};

// The file's bytes.
std::vector<std::uint8_t> gf_bglBytes(const BglFile& file);
// Writes the bytes to path; throws std::runtime_error when it cannot.
void gf_writeBytes(const std::vector<std::uint8_t>& bytes, const std::string& path);

// Packed values as the format stores them.
std::uint32_t gf_bglIdent(std::string_view icao);  // 4 letters or digits
std::uint32_t gf_bglLat(double lat);
std::uint32_t gf_bglLon(double lon);
std::uint32_t gf_bglSpotWord(int nameCode, int type, int number, int airlineCodes);
// The byte offset of the first record (after the headers of the given section count).
std::size_t gf_bglRecordsOffset(std::size_t sectionCount);

}  // namespace datagen
