/*
 * Loads a whole scenery file into memory and supplies the error paths of the checked field reads,
 * whose messages count the file's size in whole words only.
 */
#include "airports/scan/bgl_bytes.h"

#include <fmt/format.h>

#include <fstream>
#include <stdexcept>

BglBytes::BglBytes(std::span<const std::uint8_t> bytes) : bytes_(bytes), words_(bytes.size() / 4) {}

void BglBytes::throwPastEnd(std::uint64_t byte, std::uint64_t width) const
{
    throw std::out_of_range(
        fmt::format("read of {} bytes at byte {} past the end of the file ({} bytes)", width, byte, words_ * 4));
}

void BglBytes::throwPastWord(std::uint64_t index) const
{
    throw std::out_of_range(fmt::format("read of word {} past the end of the file ({} words)", index, words_));
}

void gf_padToWords(std::vector<std::uint8_t>& bytes)
{
    // Rounds the length up to a multiple of 4, so 5 bytes become 8 and 8 stay 8. Without this
    // BglBytes would refuse the last 1 to 3 bytes of a file.
    bytes.resize((bytes.size() + 3) / 4 * 4, 0);
}

std::optional<std::vector<std::uint8_t>> gf_readBglFile(const std::filesystem::path& path)
{
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);  // fails for all but regular files
    if (ec) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        return std::nullopt;
    }
    gf_padToWords(bytes);
    return bytes;
}
