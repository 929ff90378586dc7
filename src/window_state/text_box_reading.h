#pragma once
// Reading what was typed into an edit box, by its control id. Any thread.

#include "platform/ui/ui.h"

#include <string>

// The box's text (at most 2046 UTF-16 units) as UTF-8 without leading and
// trailing blanks, tabs, CR and LF; empty when it cannot be read (logged).
std::string gf_readTextBox(ui::ControlId id);
