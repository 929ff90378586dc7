/*
 * Lays out a BGL file in memory from a BglFile description and writes bytes to disk. The headers
 * store offsets and sizes of records that come after them, so gf_bglBytes first measures the
 * records, then fills in the headers, and finally appends the records in the same order. The
 * lf_...Bytes functions measure and the lf_write... functions write, and each pair must agree or
 * the stored offsets point to the wrong place. Overrides change only the numbers stored in the
 * file, not the amount of data laid out.
 */
#include "bgl_builder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace datagen {

namespace {

// Both the measuring and the writing functions use these sizes, so a change here moves the two
// together.
constexpr std::size_t lf_fileHeaderBytes = 56;
constexpr std::size_t lf_sectionHeaderBytes = 20;
constexpr std::size_t lf_subsectionHeaderBytes = 16;
constexpr std::size_t lf_airportHeaderBytes = 68;
constexpr std::size_t lf_helipadBytes = 32;
constexpr std::size_t lf_parkingHeaderBytes = 8;
constexpr std::size_t lf_spotBytes = 56;
constexpr std::size_t lf_recordHeaderBytes = 6;

// A growing buffer with little-endian writes at absolute positions: u16 of 0x1234 stores 34 12.
// The setters do not extend the buffer, so grow must come first. It appends zeros, which is why
// fields that are not set read as 0.
class ByteWriter {
public:
    std::vector<std::uint8_t> bytes;

    std::size_t size() const { return bytes.size(); }
    void grow(std::size_t count) { bytes.resize(bytes.size() + count, 0); }
    void u16(std::size_t at, std::uint16_t v)
    {
        bytes[at] = static_cast<std::uint8_t>(v);
        bytes[at + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    void u32(std::size_t at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i) {
            bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
        }
    }
    void i32(std::size_t at, std::int32_t v) { u32(at, static_cast<std::uint32_t>(v)); }
    // Stores the bit pattern of the float rather than a converted number: 20.0f is 0x41A00000,
    // written as 00 00 A0 41.
    void f32(std::size_t at, float v) { u32(at, std::bit_cast<std::uint32_t>(v)); }
};

// The 6-byte header and the body are rounded up together: a body of 3 bytes makes 9 and takes 12.
// The padding is part of the size stored in the record.
std::size_t lf_rawBytes(const BglRawRecord& raw)
{
    return (lf_recordHeaderBytes + raw.body.size() + 3) / 4 * 4;  // records stay word-aligned
}

// Spots vary in length, since each airline code adds 4 bytes. Two spots, one of them with 2 codes,
// take 8 + 56 + 64 = 128 bytes.
std::size_t lf_parkingBytes(const BglParkingList& list)
{
    std::size_t size = lf_parkingHeaderBytes;
    for (const BglSpot& spot : list.spots) {
        size += lf_spotBytes + 4 * static_cast<std::size_t>(spot.airlineCodes);
    }
    return size;
}

std::size_t lf_subRecordBytes(const BglSubRecord& sub)
{
    if (std::holds_alternative<BglHelipad>(sub)) {
        return lf_helipadBytes;
    }
    if (const auto* list = std::get_if<BglParkingList>(&sub)) {
        return lf_parkingBytes(*list);
    }
    return lf_rawBytes(std::get<BglRawRecord>(sub));
}

// Measures what is really laid out and ignores size overrides, because the offsets of later
// records depend on it. An airport with one helipad and one spot without airline codes takes 68 +
// 32 + 64 = 164 bytes.
std::size_t lf_recordBytes(const BglRecord& record)
{
    if (const auto* raw = std::get_if<BglRawRecord>(&record)) {
        return lf_rawBytes(*raw);
    }
    if (const auto* data = std::get_if<BglSectionData>(&record)) {
        return (data->bytes.size() + 3) / 4 * 4;
    }
    std::size_t size = lf_airportHeaderBytes;
    for (const BglSubRecord& sub : std::get<BglAirport>(record).subRecords) {
        size += lf_subRecordBytes(sub);
    }
    return size;
}

// Writes the 6-byte record header: the id in two bytes, then the size in four directly after it.
// The override, where given, replaces the measured size.
void lf_header(ByteWriter& out, std::size_t at, std::uint16_t id, std::size_t natural, std::optional<std::int32_t> size)
{
    out.u16(at, id);
    out.i32(at + 2, size.value_or(static_cast<std::int32_t>(natural)));
}

void lf_writeRaw(ByteWriter& out, const BglRawRecord& raw)
{
    const std::size_t at = out.size();
    out.grow(lf_rawBytes(raw));
    lf_header(out, at, raw.id, lf_rawBytes(raw), raw.sizeOverride);
    for (std::size_t i = 0; i < raw.body.size(); ++i) {
        out.bytes[at + lf_recordHeaderBytes + i] = raw.body[i];
    }
}

// Positions count from the start of this record, and longitude comes before latitude, as it does
// in the spots.
void lf_writeHelipad(ByteWriter& out, const BglHelipad& helipad)
{
    const std::size_t at = out.size();
    out.grow(lf_helipadBytes);
    lf_header(out, at, 0x26, lf_helipadBytes, std::nullopt);
    out.u32(at + 12, gf_bglLon(helipad.lon));
    out.u32(at + 16, gf_bglLat(helipad.lat));
    out.f32(at + 28, helipad.widthM);
}

void lf_writeParking(ByteWriter& out, const BglParkingList& list)
{
    const std::size_t at = out.size();
    out.grow(lf_parkingBytes(list));
    lf_header(out, at, 0xE7, lf_parkingBytes(list), std::nullopt);
    // Only the stored count can be overridden; the loop below still writes every spot in the list.
    out.u16(at + 6, list.countOverride.value_or(static_cast<std::uint16_t>(list.spots.size())));
    std::size_t spotAt = at + lf_parkingHeaderBytes;
    for (const BglSpot& spot : list.spots) {
        out.u32(spotAt, gf_bglSpotWord(spot.nameCode, spot.type, spot.number, spot.airlineCodes));
        out.f32(spotAt + 4, spot.radiusM);
        out.f32(spotAt + 8, spot.headingDeg);
        out.u32(spotAt + 28, gf_bglLon(spot.lon));
        out.u32(spotAt + 32, gf_bglLat(spot.lat));
        // The step must match lf_parkingBytes. The room for the airline codes is skipped and stays
        // zero.
        spotAt += lf_spotBytes + 4 * static_cast<std::size_t>(spot.airlineCodes);
    }
}

void lf_writeAirport(ByteWriter& out, const BglAirport& airport)
{
    const std::size_t at = out.size();
    // Measured before anything is written, because the header's size covers the sub-records that
    // are appended later. The call builds a temporary BglRecord with a copy of the airport.
    const std::size_t natural = lf_recordBytes(airport);
    // Only the header is reserved here. The sub-record writers append at the end of the buffer, so
    // this must come before them.
    out.grow(lf_airportHeaderBytes);
    lf_header(out, at, 0x56, natural, airport.sizeOverride);
    out.i32(at + 20, airport.elevationMm);
    out.u32(at + 40, airport.rawIdent.value_or(gf_bglIdent(airport.icao)));
    for (const BglSubRecord& sub : airport.subRecords) {
        if (const auto* helipad = std::get_if<BglHelipad>(&sub)) {
            lf_writeHelipad(out, *helipad);
        } else if (const auto* list = std::get_if<BglParkingList>(&sub)) {
            lf_writeParking(out, *list);
        } else {
            lf_writeRaw(out, std::get<BglRawRecord>(sub));
        }
    }
}

}  // namespace

// One section gives 56 + 36 = 92, two give 128.
std::size_t gf_bglRecordsOffset(std::size_t sectionCount)
{
    return lf_fileHeaderBytes + sectionCount * (lf_sectionHeaderBytes + lf_subsectionHeaderBytes);
}

std::vector<std::uint8_t> gf_bglBytes(const BglFile& file)
{
    const std::size_t n = file.sections.size();
    std::vector<std::size_t> recordOffsets;
    // First pass: notes where each record will start. With one section and a bare airport of 68
    // bytes the offsets are 92 and, for the end, 160.
    std::size_t offset = gf_bglRecordsOffset(n);
    for (const BglRecord& record : file.records) {
        recordOffsets.push_back(offset);
        offset += lf_recordBytes(record);
    }
    recordOffsets.push_back(offset);  // the end, for a section that starts past the last record
    const std::size_t recordsEnd = offset;

    ByteWriter out;
    // Reserves all headers at once, so the first record is appended exactly at the first offset
    // computed above.
    out.grow(gf_bglRecordsOffset(n));
    out.u32(0, 0x0201'1980);  // a magic word the reader does not look at
    // Only the stored value follows headerSize; the layout itself keeps to 56 bytes.
    out.u32(4, file.headerSize);
    out.u32(20, static_cast<std::uint32_t>(n));
    for (std::size_t i = 0; i < n; ++i) {
        const BglSection& section = file.sections[i];
        const std::size_t header = lf_fileHeaderBytes + i * lf_sectionHeaderBytes;
        // The subsection headers follow all the section headers. With two sections the section
        // headers are at 56 and 76, the subsection headers at 96 and 112, and the records start at
        // 128.
        const std::size_t subsection = lf_fileHeaderBytes + n * lf_sectionHeaderBytes + i * lf_subsectionHeaderBytes;
        // A section that starts past the last record gets the end offset, which makes its data
        // size below 0.
        const std::size_t first = recordOffsets.at(std::min(section.firstRecord, file.records.size()));
        out.u32(header, section.type);
        out.u32(header + 4, section.twentyByteEntries ? 0x10000u : 0u);
        out.u32(header + 8, 1);
        out.u32(header + 12, static_cast<std::uint32_t>(subsection));
        out.u32(header + 16, lf_subsectionHeaderBytes);
        // A section reaches from its first record to the end of the file's records: with three
        // records and a firstRecord of 1 the count is 2. Ranges of several sections can therefore
        // overlap.
        out.u32(subsection + 4, static_cast<std::uint32_t>(file.records.size() - section.firstRecord));
        out.u32(subsection + 8, static_cast<std::uint32_t>(first));
        out.u32(subsection + 12, static_cast<std::uint32_t>(recordsEnd - first));
    }
    // Last pass: must keep the order of the first one, since the headers already hold those
    // offsets.
    for (const BglRecord& record : file.records) {
        if (const auto* raw = std::get_if<BglRawRecord>(&record)) {
            lf_writeRaw(out, *raw);
        } else if (const auto* data = std::get_if<BglSectionData>(&record)) {
            const std::size_t at = out.size();
            out.grow(lf_recordBytes(record));
            // The position is kept as an index and the iterator taken after grow, because growing
            // can move the buffer. Padding bytes after the data stay zero.
            std::copy(data->bytes.begin(), data->bytes.end(), out.bytes.begin() + static_cast<std::ptrdiff_t>(at));
        } else {
            lf_writeAirport(out, std::get<BglAirport>(record));
        }
    }
    return out.bytes;
}

// Replaces an existing file. The folder must already exist, as opening the file does not create
// it; that failure also ends in the exception below.
void gf_writeBytes(const std::vector<std::uint8_t>& bytes, const std::string& path)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

// Reads the text as a number in base 38, with '0' to '9' as 2 to 11 and 'A' to 'Z' as 12 to 37,
// then shifts it left by 5 bits. "A1" gives (12 * 38 + 3) << 5 = 14688. Callers must pass capitals
// and digits only, since other characters are not refused.
std::uint32_t gf_bglIdent(std::string_view icao)
{
    std::uint32_t v = 0;
    for (const char c : icao) {
        const std::uint32_t digit = c >= '0' && c <= '9' ? 2u + static_cast<std::uint32_t>(c - '0')
                                                         : 12u + static_cast<std::uint32_t>(c - 'A');
        v = v * 38 + digit;
    }
    return v << 5;
}

// Counts from the north pole southwards, with 2^29 steps for 180 degrees: 90 gives 0, the equator
// 268435456 and -90 gives 536870912.
std::uint32_t gf_bglLat(double lat)
{
    return static_cast<std::uint32_t>(std::llround((90.0 - lat) * 536870912.0 / 180.0));
}

// Counts eastwards from -180, with 3 * 2^28 steps for the full circle: -180 gives 0 and longitude
// 0 gives 402653184.
std::uint32_t gf_bglLon(double lon)
{
    return static_cast<std::uint32_t>(std::llround((lon + 180.0) * 3.0 * 268435456.0 / 360.0));
}

// Packs the name code into bits 0 to 5, the type into 8 to 11, the number into 12 to 23 and the
// airline code count into 24 to 31. Stand D4 as a gate of type 9 is 0x0F + 0x900 + 0x4000 =
// 0x490F. The masks keep an oversized value out of its neighbours, so a number of 4096 is stored
// as 0.
std::uint32_t gf_bglSpotWord(int nameCode, int type, int number, int airlineCodes)
{
    return (static_cast<std::uint32_t>(nameCode) & 0x3Fu) | (static_cast<std::uint32_t>(type) & 0xFu) << 8 |
           (static_cast<std::uint32_t>(number) & 0xFFFu) << 12 | (static_cast<std::uint32_t>(airlineCodes) & 0xFFu)
                                                                     << 24;
}

}  // namespace datagen
