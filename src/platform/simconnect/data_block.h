#pragma once
// Reading and writing the packed data blocks of data definitions. Reads are
// bounded by the block: a STRING32 that fills its 32 bytes without a NUL, or a
// STRINGV at the end of a block, never leads a reader past the message.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace simconnect {

inline constexpr std::size_t string32Bytes = 32;
inline constexpr std::size_t string256Bytes = 256;

class BlockReader {
public:
    explicit BlockReader(std::span<const std::byte> block) : block_(block) {}

    // Each read returns false and leaves the value alone when the block ends too soon.
    bool readFloat64(double& value);
    bool readFloat32(float& value);
    bool readInt64(std::int64_t& value);
    bool readInt32(std::int32_t& value);
    // A text of fixed width: up to the first NUL or the width, whichever comes first.
    bool readString32(std::string& value) { return readFixedString(string32Bytes, value); }
    bool readString256(std::string& value) { return readFixedString(string256Bytes, value); }
    bool readFixedString(std::size_t width, std::string& value);
    // A variable text: up to its NUL, or to the end of the block when it has none.
    bool readStringV(std::string& value);

    std::size_t remaining() const { return block_.size() - offset_; }

private:
    bool take(void* out, std::size_t bytes);

    std::span<const std::byte> block_;
    std::size_t offset_ = 0;
};

class BlockWriter {
public:
    BlockWriter& float64(double value);
    BlockWriter& float32(float value);
    BlockWriter& int64(std::int64_t value);
    BlockWriter& int32(std::int32_t value);
    // Cut to the width, NUL-padded; a text of exactly the width has no NUL.
    BlockWriter& string32(std::string_view text) { return fixedString(string32Bytes, text); }
    BlockWriter& string256(std::string_view text) { return fixedString(string256Bytes, text); }
    BlockWriter& fixedString(std::size_t width, std::string_view text);
    BlockWriter& stringV(std::string_view text);
    // Appends bytes as they lie.
    BlockWriter& raw(std::span<const std::byte> bytes);

    const std::vector<std::byte>& bytes() const { return bytes_; }
    std::vector<std::byte> take() { return std::move(bytes_); }

private:
    void append(const void* data, std::size_t size);

    std::vector<std::byte> bytes_;
};

// Copies a block into a trivially copyable record of the same layout; false
// (record untouched) when the block is shorter than the record.
template <class T>
bool copyBlock(std::span<const std::byte> block, T& record)
{
    static_assert(std::is_trivially_copyable_v<T>);
    if (block.size() < sizeof(T)) {
        return false;
    }
    std::memcpy(&record, block.data(), sizeof(T));
    return true;
}

// The bytes of a trivially copyable record, for a write or an injected reply.
template <class T>
std::span<const std::byte> recordBytes(const T& record)
{
    static_assert(std::is_trivially_copyable_v<T>);
    return {reinterpret_cast<const std::byte*>(&record), sizeof(T)};
}

}  // namespace simconnect
