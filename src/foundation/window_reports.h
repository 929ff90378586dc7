#pragma once
// What foundation's own code shows on the main window: a status text (the time
// shift, a file that cannot be decoded) and a setting's value in its edit box
// (the settings load, the time shift). The window's record and its status line
// lie in the layer above, which installs the real calls when it is linked in
// (window_state/status_line.cpp and text_box_display.cpp, as they are
// initialized): foundation includes nothing above it. Until then nothing is
// shown. Any thread.

#include "foundation/settings/parameter.h"

#include "platform/ui/ui.h"

#include <string_view>

// gf_showStatus.
using StatusReport = void (*)(std::string_view text, bool log);
void gf_setStatusReport(StatusReport report);

// gf_showIntParameter, gf_showStringParameter and gf_clearTextBox.
struct TextBoxReports {
    void (*showInt)(const IntBoxParameter& parameter) = nullptr;
    void (*showString)(const TextBoxParameter& parameter) = nullptr;
    void (*clear)(ui::ControlId id) = nullptr;
};
void gf_setTextBoxReports(const TextBoxReports& reports);

// Shows a status text as gf_showStatus does.
void gf_reportStatus(std::string_view text, bool log);
// Writes the setting's value into its box as gf_showIntParameter and gf_showStringParameter do.
void gf_reportIntParameter(const IntBoxParameter& parameter);
void gf_reportStringParameter(const TextBoxParameter& parameter);
// Empties the box as gf_clearTextBox does.
void gf_reportClearedTextBox(ui::ControlId id);
