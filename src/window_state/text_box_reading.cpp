/*
 * Reads an edit box as trimmed text; a failed conversion gives the same empty string as a blank
 * box, so callers cannot tell them apart.
 */
#include "window_state/text_box_reading.h"

#include "foundation/exceptions.h"
#include "foundation/log.h"
#include "foundation/text/text_helpers.h"

namespace {

constexpr std::size_t textBoxUnitsMax = 2046;  // UTF-16 units read from a text box

}  // namespace

std::string gf_readTextBox(ui::ControlId id)
{
    try {
        return gf_trim(ui::getText(id, textBoxUnitsMax));
    } catch (const win32::Utf8ConversionException& e) {
        gf_logLine(e.what());
        return {};
    }
}
