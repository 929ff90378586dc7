#pragma once
// Reading the entries of one RealTraffic record, a JSON array. An entry is
// taken only when it is there and of the kind asked for; an index beyond the
// end reads as absent. Numbers are accepted whether written with or without a
// decimal point.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>

// The entry at index, or null when the array is shorter.
inline const nlohmann::json* gf_recordEntry(const nlohmann::json& record, std::size_t index)
{
    return index < record.size() ? &record[index] : nullptr;
}

// A JSON number (integer or floating-point) at index.
inline std::optional<double> gf_recordNumber(const nlohmann::json& record, std::size_t index)
{
    const nlohmann::json* e = gf_recordEntry(record, index);
    if (e == nullptr || !e->is_number()) {
        return std::nullopt;
    }
    return e->get<double>();
}

// A JSON number at index, else fallback.
inline double gf_recordNumberOr(const nlohmann::json& record, std::size_t index, double fallback)
{
    return gf_recordNumber(record, index).value_or(fallback);
}

// The text at index, or null when it is absent or no string; it lives as long as the record.
inline const std::string* gf_recordText(const nlohmann::json& record, std::size_t index)
{
    const nlohmann::json* e = gf_recordEntry(record, index);
    return e != nullptr && e->is_string() ? e->get_ptr<const std::string*>() : nullptr;
}

// The text at index, else the empty text, copied into out (which keeps its buffer).
inline void gf_recordTextInto(const nlohmann::json& record, std::size_t index, std::string& out)
{
    const std::string* t = gf_recordText(record, index);
    if (t != nullptr) {
        out.assign(*t);
    } else {
        out.clear();
    }
}
