#include "airports/scan/bgl_bytes.h"

#include <fmt/format.h>

#include <bit>
#include <fstream>
#include <stdexcept>

BglBytes::BglBytes(std::span<const std::uint8_t> bytes) : bytes_(bytes), words_(bytes.size() / 4) {}

void BglBytes::check(std::uint64_t byte, std::uint64_t width) const
{
    const std::uint64_t end = words_ * 4;
    if (byte > end || width > end - byte) {
        throw std::out_of_range(fmt::format("read of {} bytes at byte {} past the end of the file ({} bytes)",
                                            width, byte, end));
    }
}

std::uint32_t BglBytes::word(std::uint64_t index) const
{
    if (index >= words_) {
        throw std::out_of_range(fmt::format("read of word {} past the end of the file ({} words)", index, words_));
    }
    return u32(index * 4);
}

std::uint16_t BglBytes::u16(std::uint64_t byte) const
{
    check(byte, 2);
    return static_cast<std::uint16_t>(bytes_[byte] | bytes_[byte + 1] << 8);
}

std::uint32_t BglBytes::u32(std::uint64_t byte) const
{
    check(byte, 4);
    return static_cast<std::uint32_t>(bytes_[byte]) | static_cast<std::uint32_t>(bytes_[byte + 1]) << 8 |
           static_cast<std::uint32_t>(bytes_[byte + 2]) << 16 | static_cast<std::uint32_t>(bytes_[byte + 3]) << 24;
}

float BglBytes::f32(std::uint64_t byte) const
{
    return std::bit_cast<float>(u32(byte));
}

void gf_padToWords(std::vector<std::uint8_t>& bytes)
{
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
