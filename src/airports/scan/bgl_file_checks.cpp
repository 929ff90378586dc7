/*
 * Sorts out scenery files by extension and section table, without reading any airport record.
 * Passing is no promise of airports: the reader also tests the header size and the subsection
 * entry size, and may still find nothing.
 */
#include "airports/scan/bgl_file_checks.h"

#include "airports/scan/bgl_bytes.h"

#include <cstdint>
#include <fstream>
#include <vector>

namespace {

constexpr std::uint64_t lf_minimumFileBytes = 15;
constexpr std::uint64_t lf_headerBytes = 56;
constexpr std::uint64_t lf_sectionHeaderBytes = 20;
constexpr std::uint32_t lf_airportSectionType = 3;

}  // namespace

bool gf_isBglExtension(std::string_view extension)
{
    return extension == ".BGL" || extension == ".bgl";
}

bool gf_bglHasAirportSection(const std::filesystem::path& path)
{
    std::error_code ec;
    const std::uintmax_t fileBytes = std::filesystem::file_size(path, ec);  // fails for all but regular files
    if (ec || fileBytes < lf_minimumFileBytes) {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::vector<std::uint8_t> header(lf_headerBytes, 0);  // a short file reads as zeros after its end
    in.read(reinterpret_cast<char*>(header.data()), static_cast<std::streamsize>(header.size()));
    in.clear();
    // The section count sits in bytes 20 to 23; a file that ends before them gives 0 here and is
    // refused below.
    const std::uint64_t sections = BglBytes(header).word(5);
    // In 64 bits, so that a huge count cannot wrap around to a small table.
    if (sections == 0 || lf_headerBytes + lf_sectionHeaderBytes * sections >= fileBytes) {
        // Two sections need 56 + 40 = 96 bytes, and the file must be longer than that. This also
        // keeps the table allocated below smaller than the file.
        return false;
    }
    std::vector<std::uint8_t> table(static_cast<std::size_t>(lf_sectionHeaderBytes * sections));
    in.seekg(static_cast<std::streamoff>(lf_headerBytes));
    if (!in.read(reinterpret_cast<char*>(table.data()), static_cast<std::streamsize>(table.size()))) {
        return false;
    }
    const BglBytes sectionTable(table);
    for (std::uint64_t i = 0; i < sections; ++i) {
        // The type is the first field of each 20-byte section header.
        if (sectionTable.u32(i * lf_sectionHeaderBytes) == lf_airportSectionType) {
            return true;
        }
    }
    return false;
}
