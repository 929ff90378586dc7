#include "airports/scan/bgl_airport_reader.h"

#include "airports/scan/bgl_fields.h"
#include "foundation/text/text_format.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace {

constexpr std::uint32_t lf_headerSize = 0x38;
constexpr std::uint64_t lf_minimumWords = 15;
constexpr std::uint64_t lf_sectionsWord = 5;
constexpr std::uint64_t lf_firstSectionWord = 14;
constexpr std::uint64_t lf_sectionWords = 5;
constexpr std::uint32_t lf_airportSectionType = 3;
constexpr std::uint32_t lf_subsectionEntryBytes = 16;

constexpr std::uint16_t lf_airportId = 0x56;
constexpr std::uint16_t lf_helipadId = 0x26;
constexpr std::uint16_t lf_parkingListId = 0xE7;
constexpr std::uint64_t lf_airportIdentWord = 10;
constexpr std::uint64_t lf_airportElevationByte = 20;
constexpr std::uint64_t lf_airportSubRecordsWord = 17;  // byte 68
constexpr std::uint64_t lf_spotBytes = 56;
constexpr int lf_maxSuffixes = 6;  // "a" to "f"
constexpr double lf_radiansPerDegree = 0.017453292519943295;
constexpr double lf_noHeading = 2.0 * std::numbers::pi;

// Record and sub-record header: the id at +0, the size in bytes (header
// included) at +2. The step in words truncates toward zero.
struct RecordHeader {
    std::uint16_t id;
    std::int64_t stepWords;
};

RecordHeader lf_recordHeader(const BglBytes& bytes, std::uint64_t word)
{
    return {bytes.u16(word * 4), bytes.i32(word * 4 + 2) / 4};
}

// Parking names with the same text share a key: codes 0 and 11 (no prefix),
// and the single letters 'g', 'p', 'r' that both the named prefixes and the
// letter codes give.
std::uint32_t lf_nameKey(std::uint32_t code, std::uint32_t number)
{
    switch (code) {
    case 11: code = 0; break;
    case 50: code = 10; break;  // 'g'
    case 59: code = 2; break;   // 'p'
    case 61: code = 1; break;   // 'r'
    default: break;
    }
    return code << 12 | number;
}

constexpr std::uint64_t lf_recordHeaderBytes = 6;  // u16 id, i32 size

// Whether a whole record header lies at word inside the file. The walk goes
// on past its own section into whatever follows, whose bytes read as headers
// with any size: a record position past the end is where that walk ends.
bool lf_headerInside(const BglBytes& bytes, std::uint64_t word)
{
    return word < bytes.words() && bytes.words() * 4 - word * 4 >= lf_recordHeaderBytes;
}

// How many spots of each name a parking list has given so far: a small
// open-addressing table, cleared for each list.
class NameCounts {
public:
    void reset(std::uint64_t spots)
    {
        std::size_t capacity = 16;
        shift_ = 28;
        while (capacity < 2 * spots) {
            capacity *= 2;
            --shift_;
        }
        keys_.assign(capacity, 0);
        counts_.assign(capacity, 0);
        mask_ = capacity - 1;
    }
    // The count of a key (a new key starts at 0); never more keys than the spots of reset.
    int& operator[](std::uint32_t key)
    {
        const std::uint32_t stored = key + 1;  // 0 marks a free place
        std::size_t at = (key * 2654435761u) >> shift_;  // the product's high bits mix all of the key
        while (keys_[at] != 0 && keys_[at] != stored) {
            at = (at + 1) & mask_;
        }
        keys_[at] = stored;
        return counts_[at];
    }

private:
    std::vector<std::uint32_t> keys_;
    std::vector<int> counts_;
    std::size_t mask_ = 0;
    unsigned shift_ = 28;
};

class AirportRecordReader {
public:
    AirportRecordReader(const BglBytes& bytes, std::string_view pathText, ScannedAirportSink& sink)
        : bytes_(bytes), path_(pathText), sink_(sink)
    {
    }

    void read(std::uint64_t start, std::int64_t sizeWords, std::string icao)
    {
        ScannedAirport airport;
        airport.icao = std::move(icao);
        sink_.airportBegins(airport);
        airport_ = &airport;
        helipads_.clear();
        airport.altitudeFt = gf_bglAltitudeFt(bytes_.i32(start * 4 + lf_airportElevationByte));
        const std::int64_t end = static_cast<std::int64_t>(start) + sizeWords;
        for (std::int64_t sub = static_cast<std::int64_t>(start + lf_airportSubRecordsWord); sub < end;) {
            const RecordHeader header = lf_recordHeader(bytes_, static_cast<std::uint64_t>(sub));
            if (header.id == lf_helipadId) {
                readHelipad(static_cast<std::uint64_t>(sub));
            } else if (header.id == lf_parkingListId) {
                // Only the first parking list counts; what follows it is not read.
                if (readParkingList(static_cast<std::uint64_t>(sub))) {
                    suffixDuplicateStands();
                }
                break;
            }
            if (header.stepWords <= 0) {
                break;
            }
            sub += header.stepWords;
        }
        airport_ = nullptr;
        sink_.airportRead(airport);
    }

private:
    void readHelipad(std::uint64_t word)
    {
        const std::uint64_t at = word * 4;
        const double lon = gf_bglLongitude(bytes_.u32(at + 12));
        const double lat = gf_bglLatitude(bytes_.u32(at + 16));
        const double widthM = bytes_.f32(at + 28);
        if (!gf_bglPositionUsable(lat, lon)) {
            sink_.scanLogLine("lat/lon helipad incorrect (skipped): " + gf_latLonText(lat, lon));
            return;
        }
        // A width that is no number, endless or not above 0 gives no usable stand.
        if (!std::isfinite(widthM) || widthM <= 0.0) {
            sink_.scanLogLine(
                fmt::format("helipad width {:.1F} meters incorrect (skipped): {}", widthM, gf_latLonText(lat, lon)));
            return;
        }
        for (const auto& [seenLat, seenLon] : helipads_) {
            if (seenLat == lat && seenLon == lon) {
                sink_.scanLogLine("double helipad " + airport_->name + " (skipped) " + gf_latLonText(lat, lon));
                return;
            }
        }
        helipads_.emplace_back(lat, lon);
        ++airport_->helipadCount;
        ScannedStand stand;
        stand.name = StandName{true, 0, 0, static_cast<std::uint32_t>(airport_->helipadCount)};
        stand.lat = lat;
        stand.lon = lon;
        stand.heading = 0.0;
        stand.radiusM = widthM * 0.5;
        stand.heli = true;
        airport_->stands.push_back(std::move(stand));
    }

    // Gives the spots of each name that the list held more than once their
    // names again by size: the largest radius keeps the plain name, the others
    // are lettered a to f by decreasing radius (equal radii keep their order).
    void suffixDuplicateStands()
    {
        std::vector<std::pair<std::uint32_t, std::size_t>> shared;  // name key, stand index
        for (std::size_t i = 0; i < spotKeys_.size(); ++i) {
            if (names_[spotKeys_[i].first] > 1) {
                shared.push_back(spotKeys_[i]);
            }
        }
        std::sort(shared.begin(), shared.end());
        std::vector<ScannedStand>& stands = airport_->stands;
        std::vector<std::size_t> group;
        for (auto first = shared.begin(); first != shared.end();) {
            const auto last = std::find_if(first, shared.end(), [&](const auto& s) { return s.first != first->first; });
            group.clear();
            for (auto member = first; member != last; ++member) {
                group.push_back(member->second);
            }
            std::stable_sort(group.begin(), group.end(),
                             [&](std::size_t a, std::size_t b) { return stands[a].radiusM > stands[b].radiusM; });
            // The members' names differ in their suffix only (codes of one name key give one text).
            for (std::size_t k = 0; k < group.size(); ++k) {
                stands[group[k]].name.suffix = static_cast<std::uint8_t>(k);
            }
            first = last;
        }
        for (ScannedStand& stand : stands) {
            stand.duplicateId = false;
        }
    }

    // Returns whether a spot's id was already taken.
    bool readParkingList(std::uint64_t word)
    {
        const std::uint64_t count = bytes_.u16(word * 4 + 6);
        names_.reset(count);
        spotKeys_.clear();
        spotKeys_.reserve(count);
        airport_->stands.reserve(airport_->stands.size() + count);
        bool duplicate = false;
        std::uint64_t at = word * 4 + 8;
        for (std::uint64_t i = 0; i < count; ++i) {
            const std::uint32_t airlineCodes = bytes_.u32(at) >> 24;
            readSpot(at, duplicate);
            at += lf_spotBytes + 4 * static_cast<std::uint64_t>(airlineCodes);
        }
        return duplicate;
    }

    void readSpot(std::uint64_t at, bool& duplicate)
    {
        const std::uint8_t* head = bytes_.fields(at, 12);  // packed name and type, radius, heading
        const std::uint32_t packed = gf_le32(head);
        const double radiusM = gf_leF32(head + 4);
        if (!(radiusM > g_smallestSpotRadiusM && radiusM < g_largestSpotRadiusM)) {  // NaN refused
            sink_.scanLogLine(fmt::format("skipped position with radius {:.1F} meters, in {}", radiusM, path_));
            return;
        }
        const std::uint32_t code = packed & 0x3F;
        const std::uint32_t type = packed >> 8 & 0xF;
        const std::uint32_t number = packed >> 12 & 0xFFF;
        if (type == 0 || type == 12 || type == 13) {
            return;  // none, fuel, vehicles
        }
        const std::uint8_t* position = bytes_.fields(at + 28, 8);
        const double lon = gf_bglLongitude(gf_le32(position));
        const double lat = gf_bglLatitude(gf_le32(position + 4));
        if (!gf_bglPositionUsable(lat, lon)) {
            sink_.scanLogLine(fmt::format("lat/lon: {}, incorrect (skipped) ", gf_latLonText(lat, lon)));
            return;
        }
        const double headingDeg = gf_leF32(head + 8);
        if (!std::isfinite(headingDeg)) {
            sink_.scanLogLine(fmt::format("skipped position with heading {:.1F} degrees, in {}", headingDeg, path_));
            return;
        }
        // The n-th spot of one name takes the n-th suffix: the set of taken ids
        // of a name only ever holds the name and its suffixes in order.
        const std::uint32_t key = lf_nameKey(code, number);
        int& taken = names_[key];
        StandName name{false, static_cast<std::uint8_t>(code), 0, number};
        if (taken > lf_maxSuffixes) {
            sink_.scanLogLine(fmt::format("===> Warning more then 6 the same ids {}, in {}", name.text(), path_));
            return;
        }
        const bool suffixed = taken > 0;
        if (suffixed) {
            duplicate = true;
            name.suffix = static_cast<std::uint8_t>(taken);
        }
        ++taken;
        const double heading = headingDeg != 0.0 ? headingDeg * lf_radiansPerDegree : lf_noHeading;
        const bool ramp = (type >= 1 && type <= 7) || type == 14;
        spotKeys_.emplace_back(key, airport_->stands.size());
        airport_->stands.push_back(ScannedStand{name, lat, lon, heading, radiusM, type == 5, ramp, false, suffixed});
    }

    const BglBytes& bytes_;
    std::string_view path_;
    ScannedAirportSink& sink_;
    ScannedAirport* airport_ = nullptr;
    std::vector<std::pair<double, double>> helipads_;
    NameCounts names_;
    std::vector<std::pair<std::uint32_t, std::size_t>> spotKeys_;  // name key, stand index
};

}  // namespace

void gf_readBglAirports(const BglBytes& bytes, std::string_view pathText, ScannedAirportSink& sink)
{
    if (bytes.words() < lf_minimumWords || bytes.word(1) != lf_headerSize) {
        return;
    }
    AirportRecordReader reader(bytes, pathText, sink);
    bool walkLeftTheFile = false;
    const std::uint64_t sections = bytes.word(lf_sectionsWord);
    for (std::uint64_t i = 0; i < sections; ++i) {
        const std::uint64_t header = lf_firstSectionWord + lf_sectionWords * i;
        const std::uint32_t type = bytes.word(header);
        const std::uint32_t entryBytes = ((bytes.word(header + 1) & 0x10000) | 0x40000) >> 14;
        if (type != lf_airportSectionType || entryBytes != lf_subsectionEntryBytes) {
            continue;
        }
        const std::uint64_t subsection = bytes.word(header + 3) / 4;
        std::uint64_t d = bytes.word(subsection + 2) / 4;
        bool leftTheFile = d > bytes.words();
        while (d < bytes.words()) {
            if (!lf_headerInside(bytes, d)) {
                leftTheFile = true;
                break;
            }
            const RecordHeader record = lf_recordHeader(bytes, d);
            if (record.id == lf_airportId) {
                bool valid = false;
                std::string icao = gf_decodeIdentifierOrRegionCode(bytes.word(d + lf_airportIdentWord), valid);
                if (valid) {
                    reader.read(d, record.stepWords, std::move(icao));
                }
            }
            if (record.stepWords <= 0) {
                break;
            }
            d += static_cast<std::uint64_t>(record.stepWords);
            leftTheFile = d > bytes.words();
        }
        if (leftTheFile && !walkLeftTheFile) {
            walkLeftTheFile = true;
            sink.scanLogLine(fmt::format("record walk ended past the end of the file, in {}", pathText));
        }
    }
}
