#pragma once
// Writing a setting's value into its edit box. Callable from any thread: they
// only set the box's text and ask for a repaint of the settings area. Nothing
// happens for a box that was never created. A text that is not valid UTF-8 is
// logged and the box keeps its text. Setting a text is never taken as typing.

#include "foundation/settings/parameter.h"

#include "platform/ui/ui.h"

// The int value in decimal.
void gf_showIntParameter(const IntBoxParameter& parameter);
// MAX_FIT_FL with one decimal when it has a fraction, none when it is whole.
void gf_showFloatParameter(const FloatBoxParameter& parameter);
// The text value as it is.
void gf_showStringParameter(const TextBoxParameter& parameter);
// Empties the box (its setting keeps its value); no repaint.
void gf_clearTextBox(ui::ControlId id);
