/*
 * Turns setting values into text and puts them into their edit boxes through one helper, then asks
 * for a repaint of the middle area. A static initializer hands three of the functions to the
 * foundation, which calls them through that record when a setting has to be shown.
 */
#include "window_state/text_box_display.h"

#include "foundation/exceptions.h"
#include "foundation/log.h"
#include "foundation/text/text_format.h"
#include "foundation/window_reports.h"
#include "window_state/main_window.h"

#include <fmt/format.h>

namespace {

void lf_setBoxText(ui::ControlId id, std::string_view text)
{
    if (!ui::controlExists(id)) {
        return;
    }
    // A failed conversion ends here, so the callers go on to their repaint request.
    try {
        ui::setText(id, text);
    } catch (const win32::Utf8ConversionException& e) {
        gf_logLine(e.what());
    }
}

// Foundation's settings are shown in their boxes through these.
[[maybe_unused]] const bool lf_textBoxReportsInstalled =
    (gf_setTextBoxReports({&gf_showIntParameter, &gf_showStringParameter, &gf_clearTextBox}), true);

}  // namespace

void gf_showIntParameter(const IntBoxParameter& parameter)
{
    lf_setBoxText(parameter.controlId, fmt::format("{}", parameter.value.load()));
    gf_repaintArea(WindowArea::Middle);
}

void gf_showFloatParameter(const FloatBoxParameter& parameter)
{
    // Takes the plain value, whereas the int parameter is loaded from an atomic.
    lf_setBoxText(parameter.controlId, gf_formatDecimal(parameter.value));
    gf_repaintArea(WindowArea::Middle);
}

void gf_showStringParameter(const TextBoxParameter& parameter)
{
    lf_setBoxText(parameter.controlId, parameter.valueCopy());
    gf_repaintArea(WindowArea::Middle);
}

void gf_clearTextBox(ui::ControlId id)
{
    lf_setBoxText(id, "");
}
