/*
 * Formats setting values and writes them into their edit boxes through one shared helper, which
 * deals with absent boxes and unconvertible text.
 */
#include "shell/text_box_display.h"

#include "foundation/exceptions.h"
#include "foundation/log.h"

#include <fmt/format.h>

namespace {

void lf_setBoxText(ui::ControlId id, std::string_view text)
{
    if (!ui::controlExists(id)) {
        return;
    }
    // Only the conversion error is caught; anything else setText raises reaches the caller.
    try {
        ui::setText(id, text);
    } catch (const win32::Utf8ConversionException& e) {
        gf_logLine(e.what());
    }
}

}  // namespace

void gf_showIntParameter(const IntBoxParameter& parameter)
{
    lf_setBoxText(parameter.controlId, fmt::format("{}", parameter.value.load()));
}

void gf_showStringParameter(const TextBoxParameter& parameter)
{
    lf_setBoxText(parameter.controlId, parameter.valueCopy());
}

void gf_clearTextBox(ui::ControlId id)
{
    lf_setBoxText(id, "");
}
