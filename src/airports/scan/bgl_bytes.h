#pragma once
// The bytes of a compiled scenery (BGL) file, read as little-endian fields.
// Every read is checked against the end: a field that would reach past it
// raises std::out_of_range and is never read. Fields are assembled byte by
// byte, so neither the alignment of a field nor the machine's byte order
// matters.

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
    std::uint32_t word(std::uint64_t index) const;
    std::uint16_t u16(std::uint64_t byte) const;
    std::uint32_t u32(std::uint64_t byte) const;
    std::int32_t i32(std::uint64_t byte) const { return static_cast<std::int32_t>(u32(byte)); }
    float f32(std::uint64_t byte) const;

private:
    void check(std::uint64_t byte, std::uint64_t width) const;

    std::span<const std::uint8_t> bytes_;
    std::uint64_t words_;
};

// Completes a last partial word with zero bytes.
void gf_padToWords(std::vector<std::uint8_t>& bytes);

// The whole file, its last partial word zero-padded; nothing when it is no
// regular file or cannot be read.
std::optional<std::vector<std::uint8_t>> gf_readBglFile(const std::filesystem::path& path);
