#include "traffic/weather/qnh_step.h"

#include "foundation/log.h"
#include "traffic/weather/qnh.h"
#include "traffic/realtraffic/rt_client.h"
#include "window_state/main_window.h"
#include "traffic/realtraffic/rt_reply.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

namespace {

// Far outside any pressure; keeps a huge float from overflowing the conversion.
constexpr double qnhSaturation = 1e15;

std::int64_t lf_roundFloat(double d)
{
    // Single precision first, as the service's readings are meant.
    const double f = static_cast<float>(d);
    if (!std::isfinite(f)) {
        return f < 0 ? -static_cast<std::int64_t>(qnhSaturation) : static_cast<std::int64_t>(qnhSaturation);
    }
    return static_cast<std::int64_t>(std::round(std::clamp(f, -qnhSaturation, qnhSaturation)));
}

// The value of "QNH"; nullopt when there is none to take.
std::optional<std::int64_t> lf_readQnh(const nlohmann::json& reply, const std::string& replyText)
{
    const nlohmann::json* data = gf_replyMember(reply, "data");
    const nlohmann::json* q = data != nullptr && !data->empty() ? gf_replyMember(*data, "QNH") : nullptr;
    // An empty text is no QNH, like a missing or null one: nothing changes.
    if (q == nullptr || q->empty() || (q->is_string() && q->get_ref<const std::string&>().empty())) {
        gf_logWarning(fmt::format("No QNH found in {}", replyText));
        return std::nullopt;
    }
    if (q->is_number_integer()) {
        return gf_jsonInt64(*q);
    }
    if (q->is_number_float()) {
        return lf_roundFloat(q->get<double>());
    }
    if (q->is_string()) {
        try {
            return std::stoi(q->get<std::string>());
        } catch (const std::invalid_argument& e) {
            gf_logWarning(fmt::format("QNH string invalid arg: {}", e.what()));
        } catch (const std::out_of_range& e) {
            gf_logWarning(fmt::format("QNH string out of range: {}", e.what()));
        }
        return g_defaultQnhHpa;
    }
    gf_logWarning(fmt::format("No QNH found in {}", replyText));
    return g_defaultQnhHpa;
}

}  // namespace

void gf_applyWeatherQnh(const nlohmann::json& reply, const std::string& replyText)
{
    const std::optional<std::int64_t> read = lf_readQnh(reply, replyText);
    if (!read) {
        return;
    }
    std::int64_t v = *read;
    if (v > g_qnhMaxHpa) {
        v = std::llround(static_cast<double>(v) * g_hpaPerHundredthInHg);
    }
    if (v < g_qnhMinHpa || v > g_qnhMaxHpa) {
        gf_logWarning(fmt::format("Strange QNH {} found in {}", v, replyText));
        return;
    }
    const auto hpa = static_cast<std::int32_t>(v);
    // 1013 is published every time: it is also the value of a reset.
    if (hpa == g_rtWeatherClient.qnh && hpa != g_defaultQnhHpa) {
        return;
    }
    g_rtWeatherClient.qnh = hpa;
    g_rtTrafficClient.qnh = hpa;
    g_qnh = hpa;
    g_window.qnhShown = hpa;
    std::int32_t idle = g_lightIdle;
    g_window.weatherLight.compare_exchange_strong(idle, g_lightRunning);
    gf_repaintArea(WindowArea::Top);
}
