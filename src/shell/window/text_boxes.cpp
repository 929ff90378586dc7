#include "shell/window/text_boxes.h"

#include "foundation/exceptions.h"
#include "foundation/settings/lateral_range.h"
#include "foundation/log.h"
#include "foundation/program_identity.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/text/text_format.h"
#include "foundation/text/text_helpers.h"
#include "foundation/time/time_shift.h"
#include "window_state/gui_hand_over.h"
#include "window_state/status_line.h"
#include "window_state/text_box_display.h"
#include "window_state/text_box_reading.h"
#include "window_state/window_requests.h"
#include "simlink/install/typed_install_path.h"
#include "traffic/lists/callsign_block.h"
#include "traffic/lists/destination.h"
#include "traffic/lists/farthest_live.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace {

constexpr std::size_t numberBoxUnitsMax = 510;   // UTF-16 units read from a number box
constexpr std::int32_t reloadStepSeconds = 15;  // the main loop's step that re-plans the static parking

bool lf_isTimeShift(const IntBoxParameter& p)
{
    return &p == &g_parTimeShiftDays || &p == &g_parTimeShiftHours || &p == &g_parTimeShiftMins;
}

// The key goes to the box's own editing.
bool lf_passOn(const Control& box, const ui::KeyEvent& event)
{
    return box.oldKeyProcedure ? box.oldKeyProcedure(event) : false;
}

// --- Whole numbers -------------------------------------------------------------

// The typed text taken as the new value; true when the setting took a new value.
bool lf_takeInt(IntBoxParameter& p, const std::string& text)
{
    const bool isParkingPercentage = &p == &g_parParkingPercentage;
    if (text.empty()) {
        if (isParkingPercentage) {
            p.value = 0;
        } else {
            p.value = p.clamped(p.defaultValue);
            p.save();
        }
    } else {
        // Read as the standard library does: blanks skipped, sign and digits, stop at the first other character.
        const std::int32_t typed = std::stoi(text);
        // Clamped before it is compared: a value beyond the range that clamps to the
        // current one is no change, and nothing downstream may act as if it were.
        const std::int32_t v = p.clamped(typed);
        if (v == p.value) {
            gf_showStatus(fmt::format("Same {} value {}, no changes made", p.name, v), true);
            return false;
        }
        p.value = v;
        // The time shift saves its three settings itself; parking_percentage is never stored.
        if (!isParkingPercentage && !lf_isTimeShift(p)) {
            p.save();
        }
    }
    gf_showStatus(fmt::format("The new {} is {}", p.name, p.value.load()), false);
    return true;
}

// Reads the box and stores its value; the box shows the stored value afterwards, also after an error.
bool lf_procesTbInt(IntBoxParameter& p)
{
    std::string text;
    bool changed = false;
    try {
        text = ui::getText(p.controlId, numberBoxUnitsMax);
        changed = lf_takeInt(p, text);
    } catch (const win32::Utf8ConversionException& e) {
        gf_logLine(e.what());
    } catch (const std::invalid_argument&) {
        gf_showStatus(fmt::format("invalid input: {}", text), true);
    } catch (const std::exception& e) {
        gf_logWarning(fmt::format("procesTbInt exception {}, h={} ", e.what(), text));
    }
    gf_showIntParameter(p);
    return changed;
}

void lf_intBoxReaction(IntBoxParameter& p, std::int32_t oldValue)
{
    const std::int32_t v = p.value;
    if (&p == &g_parCustomMaxPark) {
        gf_noticeWillRespond();
    } else if (&p == &g_parLateralRange) {
        g_parkParamsChanged = true;
        gf_setLateralRange(v);
    } else if (&p == &g_parMaxLive) {
        if (g_apfLoaded) {
            // The value now belongs to the airport's learned settings.
            g_parkParamsChanged = true;
        } else {
            g_currentMaxLive = v;
        }
        gf_handToMainLoop("gf_enforceMaxLive", &gf_enforceMaxLive);
    } else if (&p == &g_parMatchingDepth) {
        if (v > oldValue) {
            g_matchingDepthChanged = true;
        }
    } else if (lf_isTimeShift(p)) {
        gf_setTimeShift(g_parTimeShiftDays.value * g_minutesPerDay + g_parTimeShiftHours.value * g_minutesPerHour +
                            g_parTimeShiftMins.value,
                        false);
    }
}

bool lf_intBoxProc(IntBoxParameter& p, const ui::KeyEvent& event)
{
    if (event.key != ui::Key::enter) {
        return lf_passOn(p, event);
    }
    gf_clearStatus();
    const std::int32_t oldValue = p.value;
    if (lf_procesTbInt(p)) {
        lf_intBoxReaction(p, oldValue);
    }
    return true;
}

// --- MAX_FIT_FL -------------------------------------------------------------------

// The leading number of the text as the standard library's string-to-float
// conversion reads it, but in the "C" locale whatever the process locale is.
float lf_readFloat(const std::string& text)
{
    const char* first = text.data();
    const char* const last = text.data() + text.size();
    while (first != last && (*first == ' ' || (*first >= '\t' && *first <= '\r'))) {
        ++first;
    }
    if (first != last && *first == '+' && last - first > 1 && first[1] != '-') {
        ++first;
    }
    float v = 0;
    const auto [end, ec] = std::from_chars(first, last, v);
    if (ec == std::errc::result_out_of_range) {
        throw std::out_of_range("stof");
    }
    // Not a number cannot be turned into half hours.
    if (ec != std::errc() || end == first || std::isnan(v)) {
        throw std::invalid_argument("stof");
    }
    return v;
}

float lf_maxFitHours(std::int32_t maxFit)
{
    return g_parMaxFitFl.clamped(static_cast<float>(maxFit) * 0.5F + 0.5F);
}

bool lf_takeFloat(FloatBoxParameter& p, const std::string& text)
{
    if (text.empty()) {
        p.value = p.clamped(p.defaultValue);
        g_parMaxFit.value = g_parMaxFit.clamped(g_parMaxFit.defaultValue);
        g_parMaxFit.save();
    } else {
        const float hours = p.clamped(lf_readFloat(text));
        const std::int32_t maxFit = g_parMaxFit.clamped(std::lround(2.0F * hours) - 1);
        // Compared once clamped and rounded to half hours, as the whole numbers are.
        if (maxFit == g_parMaxFit.value) {
            gf_showStatus(fmt::format("Same {} value {}, no changes made", p.name, lf_maxFitHours(maxFit)), true);
            return false;
        }
        p.value = hours;
        g_parMaxFit.value = maxFit;
        g_parMaxFit.save();
        p.value = lf_maxFitHours(maxFit);
    }
    gf_showStatus(fmt::format("The new {} is {:.1F}", p.name, p.value.load()), false);
    return true;
}

bool lf_procesTbFloat(FloatBoxParameter& p)
{
    std::string text;
    bool changed = false;
    try {
        text = ui::getText(p.controlId, numberBoxUnitsMax);
        changed = lf_takeFloat(p, text);
    } catch (const win32::Utf8ConversionException& e) {
        gf_logLine(e.what());
    } catch (const std::exception& e) {
        gf_logWarning(fmt::format("procesTbFloat exception {}, h={} ", e.what(), text));
    }
    gf_showFloatParameter(p);
    return changed;
}

bool lf_maxFitBoxProc(FloatBoxParameter& p, const ui::KeyEvent& event)
{
    if (event.key != ui::Key::enter) {
        return lf_passOn(p, event);
    }
    gf_clearStatus();
    // MAX_FIT belongs to the park airport's learned settings: without its file there is nothing to change.
    if (g_apfLoaded && lf_procesTbFloat(p)) {
        gf_noticeWillRespond();
    }
    return true;
}

// --- Texts ------------------------------------------------------------------------

void lf_objectIdQuery(TextBoxParameter& p)
{
    const std::string text = gf_asciiUpper(gf_readTextBox(p.controlId));
    if (!text.empty()) {
        // A query, not a setting: never saved.
        p.assign(text);
        gf_showStringParameter(p);
        g_showObjectIdRequest = true;
    } else if (!p.valueCopy().empty()) {
        p.assign("");
        gf_clearTextBox(p.controlId);
    }
}

bool lf_stringBoxProc(TextBoxParameter& p, const ui::KeyEvent& event)
{
    if (event.key != ui::Key::enter) {
        return lf_passOn(p, event);
    }
    gf_clearStatus();
    if (&p == &g_parBlockCallsign) {
        // The block and the destination run on the main loop, which owns the
        // lists and the park-airport list they touch; the box is read there.
        gf_handToMainLoop("gf_blockCallsign", &gf_blockCallsign);
    } else if (&p == &g_parDestination) {
        gf_handToMainLoop("gf_checkDestination", &gf_checkDestination);
    } else if (&p == &g_parCallsign2Objectid) {
        lf_objectIdQuery(p);
    } else if (&p == &g_parAllInstallPath) {
        gf_newSimPath(g_parMsfs2020.value ? g_parMsfsInstallPath : g_parMsfs2024InstallPath,
                      gf_readTextBox(p.controlId));
    }
    return true;
}

}  // namespace

ui::KeyProcedure gf_intBoxProcedure(IntBoxParameter& box)
{
    return [&box](const ui::KeyEvent& event) { return lf_intBoxProc(box, event); };
}

ui::KeyProcedure gf_stringBoxProcedure(TextBoxParameter& box)
{
    return [&box](const ui::KeyEvent& event) { return lf_stringBoxProc(box, event); };
}

ui::KeyProcedure gf_maxFitBoxProcedure(FloatBoxParameter& box)
{
    return [&box](const ui::KeyEvent& event) { return lf_maxFitBoxProc(box, event); };
}

void gf_noticeWillRespond()
{
    if (!g_apfLoaded) {
        return;
    }
    g_parkParamsChanged = true;
    if (g_parInitialLoadOnly.value) {
        // The static parking is built once only: nothing to re-plan.
        gf_clearStatus();
        return;
    }
    const std::int32_t s = reloadStepSeconds - (g_loopSeconds % reloadStepSeconds);
    gf_showStatus(fmt::format("{} will respond in {} second{} ...", g_programName, s, gf_plural(s)), false);
    g_reloadRequested = true;
}
