#pragma once
// Reading members of a RealTraffic reply: a member is taken only when it is
// present and of the expected kind, else the caller's default applies. Reading
// never inserts into the reply and never fails on a missing member or on a
// reply that is not an object.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

// The status of a reply without an integer "status".
inline constexpr std::int32_t g_rtNoStatus = 100;
inline constexpr std::int32_t g_rtStatusOk = 200;

// The member, or null when the reply is not an object or lacks it.
const nlohmann::json* gf_replyMember(const nlohmann::json& reply, const char* key);
// A JSON integer member, saturated to 32 bits; otherwise fallback.
std::int32_t gf_replyInt(const nlohmann::json& reply, const char* key, std::int32_t fallback);
// A JSON integer member as 64 bits (saturated); otherwise fallback.
std::int64_t gf_replyInt64(const nlohmann::json& reply, const char* key, std::int64_t fallback);
// A string member; otherwise fallback.
std::string gf_replyString(const nlohmann::json& reply, const char* key, const std::string& fallback);
// "status" when it is a JSON integer, else g_rtNoStatus.
std::int32_t gf_replyStatus(const nlohmann::json& reply);
// A JSON integer saturated to 64 bits (a value that is no integer gives 0).
std::int64_t gf_jsonInt64(const nlohmann::json& value);
