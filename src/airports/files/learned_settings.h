#pragma once
// The parking settings stored in a learned file take effect when the file is
// read: each one present becomes the setting's value, is shown in its control
// (check mark or edit box, without running the control's change handler, so
// nothing is saved or requested) and is logged. They stay in force after the
// park airport is left and are written into the next learned file.

#include <pugixml.hpp>

#include <cstdint>

// In this order: LEARN_SOFT, MAX_LIVE (absent: -1), LATERAL_RANGE, AUTO_RANGE,
// PARK_FAKE, WEEK, PARK_SOFT, parking_percentage (as stored; absent: 30),
// INITIAL_LOAD_ONLY, MAX_FIT (else MAX_FIT_WEEK), RT_PARKTRAFFIC_ONLY. Numbers
// are clamped to the settings' limits where the setting has them; the lateral
// range and the simulator's request radius follow the clamped LATERAL_RANGE.
// Main-loop thread.
void gf_takeOverLearnedSettings(const pugi::xml_document& doc);
// MAX_FIT := the value clamped to its limits, and MAX_FIT_FL its hours
// (MAX_FIT x 0.5 + 0.5), shown and logged.
void gf_applyStoredMaxFit(std::int32_t value);
