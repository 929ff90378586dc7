/*
 * Moves typed fields in and out of packed byte blocks. Reads go through a cursor, offset_, which
 * moves on only when a read succeeds, so a failed read can be followed by a smaller one at the
 * same place. Values are copied byte by byte in the machine's own order, so fields need no
 * alignment. Writes append to one growing vector and return the writer for chaining.
 */
#include "platform/simconnect/data_block.h"

#include <algorithm>

namespace simconnect {

bool BlockReader::take(void* out, std::size_t bytes)
{
    // offset_ never passes the block's end, so remaining() cannot wrap below zero.
    if (remaining() < bytes) {
        return false;
    }
    std::memcpy(out, block_.data() + offset_, bytes);
    offset_ += bytes;
    return true;
}

bool BlockReader::readFloat64(double& value) { return take(&value, sizeof value); }
bool BlockReader::readFloat32(float& value) { return take(&value, sizeof value); }
bool BlockReader::readInt64(std::int64_t& value) { return take(&value, sizeof value); }
bool BlockReader::readInt32(std::int32_t& value) { return take(&value, sizeof value); }

bool BlockReader::readFixedString(std::size_t width, std::string& value)
{
    if (remaining() < width) {
        return false;
    }
    const char* start = reinterpret_cast<const char*>(block_.data() + offset_);
    value.assign(start, strnlen(start, width));
    // The whole width is skipped, however short the text, to land on the next field.
    offset_ += width;
    return true;
}

bool BlockReader::readStringV(std::string& value)
{
    if (remaining() == 0) {
        return false;
    }
    const char* start = reinterpret_cast<const char*>(block_.data() + offset_);
    const std::size_t length = strnlen(start, remaining());
    value.assign(start, length);
    // With 6 bytes left, "abc" and its NUL move the offset by 4; six bytes without a NUL move it
    // by 6, not 7.
    offset_ += std::min(length + 1, remaining());
    return true;
}

void BlockWriter::append(const void* data, std::size_t size)
{
    const auto* p = static_cast<const std::byte*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
}

BlockWriter& BlockWriter::float64(double value)
{
    append(&value, sizeof value);
    return *this;
}

BlockWriter& BlockWriter::float32(float value)
{
    append(&value, sizeof value);
    return *this;
}

BlockWriter& BlockWriter::int64(std::int64_t value)
{
    append(&value, sizeof value);
    return *this;
}

BlockWriter& BlockWriter::int32(std::int32_t value)
{
    append(&value, sizeof value);
    return *this;
}

BlockWriter& BlockWriter::fixedString(std::size_t width, std::string_view text)
{
    const std::size_t used = std::min(width, text.size());
    append(text.data(), used);
    bytes_.insert(bytes_.end(), width - used, std::byte{0});
    return *this;
}

BlockWriter& BlockWriter::stringV(std::string_view text)
{
    // A NUL inside the text would end it early for every reader; cut it there.
    text = text.substr(0, std::min(text.size(), text.find('\0')));
    append(text.data(), text.size());
    bytes_.push_back(std::byte{0});
    return *this;
}

BlockWriter& BlockWriter::raw(std::span<const std::byte> bytes)
{
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

}  // namespace simconnect
