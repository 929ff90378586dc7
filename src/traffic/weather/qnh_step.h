#pragma once
// The QNH of a weather reply (status 200): read, converted and published to the
// weather client, the traffic client, g_qnh and the window.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

inline constexpr std::int32_t g_qnhMinHpa = 930;
inline constexpr std::int32_t g_qnhMaxHpa = 1080;  // above: hundredths of an inch of mercury
inline constexpr double g_hpaPerHundredthInHg = 0.33865307;

// data.QNH as an integer, a float (rounded, halves away from zero) or the
// leading integer of a string; above 1080 it is inHg x 100. A value in
// 930..1080 that is new (or 1013) is published; others are logged.
// replyText is the reply as received, for the warnings.
void gf_applyWeatherQnh(const nlohmann::json& reply, const std::string& replyText);
