#pragma once
// The bytes of a compiled scenery (BGL) file, read as little-endian fields.
// Every read is checked against the end: a field that would reach past it
// raises std::out_of_range and is never read. Fields are assembled byte by
// byte, so neither the alignment of a field nor the machine's byte order
// matters.

#include <bit>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

class BglBytes {
public:
    // The bytes as the reader sees them: a length that is not a multiple of 4
    // counts only its whole words (see gf_padToWords).
    explicit BglBytes(std::span<const std::uint8_t> bytes);

    std::uint64_t words() const { return words_; }
    std::uint32_t word(std::uint64_t index) const
    {
        if (index >= words_) [[unlikely]] {
            throwPastWord(index);
        }
        return u32(index * 4);
    }
    std::uint16_t u16(std::uint64_t byte) const
    {
        const std::uint8_t* p = fields(byte, 2);
        return static_cast<std::uint16_t>(p[0] | p[1] << 8);
    }
    std::uint32_t u32(std::uint64_t byte) const;
    std::int32_t i32(std::uint64_t byte) const { return static_cast<std::int32_t>(u32(byte)); }
    float f32(std::uint64_t byte) const;
    // The width bytes at byte, checked once, for a record read field by field (gf_le32 ...).
    const std::uint8_t* fields(std::uint64_t byte, std::uint64_t width) const
    {
        const std::uint64_t end = words_ * 4;
        if (byte > end || width > end - byte) [[unlikely]] {
            throwPastEnd(byte, width);
        }
        return bytes_.data() + byte;
    }

private:
    [[noreturn]] void throwPastEnd(std::uint64_t byte, std::uint64_t width) const;
    [[noreturn]] void throwPastWord(std::uint64_t index) const;

    std::span<const std::uint8_t> bytes_;
    std::uint64_t words_;
};

// Little-endian fields of bytes already checked (BglBytes::fields).
inline std::uint32_t gf_le32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
inline float gf_leF32(const std::uint8_t* p)
{
    return std::bit_cast<float>(gf_le32(p));
}

inline std::uint32_t BglBytes::u32(std::uint64_t byte) const
{
    return gf_le32(fields(byte, 4));
}

inline float BglBytes::f32(std::uint64_t byte) const
{
    return gf_leF32(fields(byte, 4));
}

// Completes a last partial word with zero bytes.
void gf_padToWords(std::vector<std::uint8_t>& bytes);

// The whole file, its last partial word zero-padded; nothing when it is no
// regular file or cannot be read.
std::optional<std::vector<std::uint8_t>> gf_readBglFile(const std::filesystem::path& path);
