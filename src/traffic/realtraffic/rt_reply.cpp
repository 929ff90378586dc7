/*
 * Looks up typed members of a parsed JSON reply. The readers share gf_replyMember, whose pointer
 * leads into the reply itself and is valid only while that reply lives unchanged. Integers pass
 * through gf_jsonInt64 first, so the 32-bit reader narrows a value already saturated to 64 bits.
 */
#include "traffic/realtraffic/rt_reply.h"

#include <algorithm>
#include <limits>

const nlohmann::json* gf_replyMember(const nlohmann::json& reply, const char* key)
{
    if (!reply.is_object()) {
        return nullptr;
    }
    const auto it = reply.find(key);
    return it == reply.end() ? nullptr : &*it;
}

std::int64_t gf_jsonInt64(const nlohmann::json& value)
{
    // Unsigned values are tested first because is_number_integer is true for them too, and a
    // direct signed read would turn 18446744073709551615 into -1.
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        return u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                   ? std::numeric_limits<std::int64_t>::max()
                   : static_cast<std::int64_t>(u);
    }
    if (value.is_number_integer()) {
        return value.get<std::int64_t>();
    }
    return 0;
}

std::int64_t gf_replyInt64(const nlohmann::json& reply, const char* key, std::int64_t fallback)
{
    const nlohmann::json* m = gf_replyMember(reply, key);
    return m != nullptr && m->is_number_integer() ? gf_jsonInt64(*m) : fallback;
}

std::int32_t gf_replyInt(const nlohmann::json& reply, const char* key, std::int32_t fallback)
{
    const nlohmann::json* m = gf_replyMember(reply, key);
    // A number written as 200.0 is a float to the library, so it gives the fallback.
    if (m == nullptr || !m->is_number_integer()) {
        return fallback;
    }
    // Clamping before the cast makes 3000000000 come out as 2147483647 instead of wrapping to a
    // negative number.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(gf_jsonInt64(*m), std::numeric_limits<std::int32_t>::min(),
                                                               std::numeric_limits<std::int32_t>::max()));
}

std::string gf_replyString(const nlohmann::json& reply, const char* key, const std::string& fallback)
{
    const nlohmann::json* m = gf_replyMember(reply, key);
    return m != nullptr && m->is_string() ? m->get<std::string>() : fallback;
}

std::int32_t gf_replyStatus(const nlohmann::json& reply)
{
    return gf_replyInt(reply, "status", g_rtNoStatus);
}
