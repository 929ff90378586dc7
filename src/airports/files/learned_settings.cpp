/*
 * Carries the settings stored in a learned file into the program's live parameters. Each helper
 * looks up one parameter by its name, sets the value, refreshes its control and logs it. Most
 * settings keep their current value when the file lacks them, but the live limit and the parking
 * percentage fall back to fixed values. The lateral range has to be taken before auto range, which
 * works on the range in force at that moment.
 */
#include "airports/files/learned_settings.h"

#include "foundation/log.h"
#include "foundation/settings/lateral_range.h"
#include "foundation/settings/parameters_file.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/text/text_format.h"
#include "window_state/status_line.h"
#include "window_state/text_box_display.h"
#include "window_state/window_requests.h"
#include "traffic/lists/auto_range.h"

#include <fmt/format.h>

#include <optional>

namespace {

// The writer stores only limits of 0 and above, so "no limit" survives a write and a read as a
// missing parameter.
constexpr std::int32_t lf_noMaxLive = -1;
constexpr std::int32_t lf_parkingPercentageWithoutLearnedFile = 30;
constexpr double lf_autoRangeMarkNm = 10.0;
constexpr float lf_hoursPerHalfHour = 0.5F;

void lf_log(const std::string& key, const std::string& value)
{
    gf_logIndented(fmt::format("{:24}: {}", key, value));
}

void lf_takeBool(const pugi::xml_document& doc, CheckBoxParameter& setting)
{
    // The test is on presence, not on the value: a stored false is applied like a stored true, and
    // only a missing parameter leaves the setting alone.
    if (const std::optional<bool> stored = gf_readBoolParameter(doc, setting.name)) {
        setting.value = *stored;
        setting.setCheckMark();
        lf_log(setting.name, *stored ? "true" : "false");
    }
}

void lf_takeMaxLive(const pugi::xml_document& doc)
{
    const std::optional<std::int32_t> stored = gf_readIntParameter(doc, g_parMaxLive.name);
    // The writer leaves a negative MAX_LIVE out: absent means no limit.
    g_parMaxLive.value = stored ? g_parMaxLive.clamped(*stored) : lf_noMaxLive;
    gf_showIntParameter(g_parMaxLive);
    if (stored) {
        lf_log(g_parMaxLive.name, std::to_string(*stored));
    }
}

void lf_takeLateralRange(const pugi::xml_document& doc)
{
    if (const std::optional<std::int32_t> stored = gf_readIntParameter(doc, g_parLateralRange.name)) {
        // The live query and the simulator's request follow the clamped value, never the raw one.
        gf_setLateralRange(*stored);
        // An earlier auto range may have left the box disabled. It is opened here, and
        // lf_takeAutoRange closes it again if the file turns auto range on.
        g_parLateralRange.setEnabled(true);
        gf_showIntParameter(g_parLateralRange);
        lf_log(g_parLateralRange.name, std::to_string(*stored));
    }
}

void lf_takeAutoRange(const pugi::xml_document& doc)
{
    const std::optional<bool> stored = gf_readBoolParameter(doc, g_parAutoRange.name);
    if (!stored) {
        return;
    }
    g_parAutoRange.value = *stored;
    g_parAutoRange.setCheckMark();
    lf_log(g_parAutoRange.name, *stored ? "true" : "false");
    if (*stored) {
        // Noted before gf_autoRange is called, so that the manual range is the one
        // lf_takeLateralRange left and not a result of that call.
        g_manualLateralRange = g_parLateralRange.value.load();
        gf_autoRange();
        g_parLateralRange.setEnabled(false);
    } else {
        g_parLateralRange.setEnabled(true);
        gf_setLateralRange(g_manualLateralRange);
        gf_clearStatus();
    }
    gf_showIntParameter(g_parLateralRange);
    // Evaluated last, once the range has been settled above; it is true only with auto range on
    // and the range at exactly 10.
    g_autoRangeAt10 = *stored && g_lateralRangeNm == lf_autoRangeMarkNm;
}

void lf_takeParkingPercentage(const pugi::xml_document& doc)
{
    const std::optional<std::int32_t> stored = gf_readIntParameter(doc, g_parParkingPercentage.name);
    // Taken as stored: a hand-made learned file may ask for any share.
    g_parParkingPercentage.value = stored.value_or(lf_parkingPercentageWithoutLearnedFile);
    gf_showIntParameter(g_parParkingPercentage);
    if (stored) {
        lf_log(g_parParkingPercentage.name, std::to_string(*stored));
    }
}

void lf_takeMaxFit(const pugi::xml_document& doc)
{
    std::optional<std::int32_t> stored = gf_readIntParameter(doc, g_parMaxFit.name);
    // MAX_FIT_WEEK counts only when MAX_FIT is absent. With neither in the file, both the
    // half-hour and the hour setting stay as they are.
    if (!stored) {
        stored = gf_readIntParameter(doc, "MAX_FIT_WEEK");
    }
    if (stored) {
        gf_applyStoredMaxFit(*stored);
    }
}

}  // namespace

void gf_applyStoredMaxFit(std::int32_t value)
{
    // Clamping comes first so that the hours match the value really in force. A clamped value of 5
    // gives 5 x 0.5 + 0.5 = 3.0 hours, and 0 still gives 0.5.
    g_parMaxFit.value = g_parMaxFit.clamped(value);
    const float hours = static_cast<float>(g_parMaxFit.value) * lf_hoursPerHalfHour + lf_hoursPerHalfHour;
    g_parMaxFitFl.value = hours;
    gf_showFloatParameter(g_parMaxFitFl);
    gf_logIndented(fmt::format("{:24}: {} (max number of half hours, is {} hrs decimal)", g_parMaxFit.name,
                               g_parMaxFit.value.load(), gf_formatDecimal(hours)));
}

void gf_takeOverLearnedSettings(const pugi::xml_document& doc)
{
    lf_takeBool(doc, g_parLearnSoft);
    lf_takeMaxLive(doc);
    lf_takeLateralRange(doc);
    lf_takeAutoRange(doc);
    lf_takeBool(doc, g_parParkFake);
    lf_takeBool(doc, g_parWeek);
    lf_takeBool(doc, g_parParkSoft);
    lf_takeParkingPercentage(doc);
    lf_takeBool(doc, g_parInitialLoadOnly);
    lf_takeMaxFit(doc);
    lf_takeBool(doc, g_parRtParktrafficOnly);
}
