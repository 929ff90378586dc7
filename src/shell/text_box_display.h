#pragma once
// Writing a setting's value into its edit box. Callable from any thread: they
// only set the box's text. Nothing happens for a box that was never created.
// A text that is not valid UTF-8 is logged and the box keeps its text.

#include "foundation/parameter.h"

#include "platform/ui/ui.h"

// The int value in decimal.
void gf_showIntParameter(const IntBoxParameter& parameter);
// The text value as it is.
void gf_showStringParameter(const TextBoxParameter& parameter);
// Empties the box (its setting keeps its value).
void gf_clearTextBox(ui::ControlId id);
