#pragma once
// The edit boxes' key procedures. Typing changes nothing; Enter takes the
// box's value: a whole number (checked, clamped into its range and stored), the
// decimal MAX_FIT_FL (stored as MAX_FIT) or a text, and then runs that box's
// reaction. Every other key goes to the box's own editing. GUI thread.
// Reading a box's text is window_state/text_box_reading.h.

#include "foundation/settings/parameter.h"

#include "platform/ui/ui.h"

// Key procedures bound to their setting, for the box's creation.
ui::KeyProcedure gf_intBoxProcedure(IntBoxParameter& box);
ui::KeyProcedure gf_stringBoxProcedure(TextBoxParameter& box);
ui::KeyProcedure gf_maxFitBoxProcedure(FloatBoxParameter& box);

// After a parking setting changed, while an airport parking file is loaded:
// marks the learned settings changed and, unless INITIAL_LOAD_ONLY is on,
// announces when the main loop's next 15-second step re-plans the static
// parking and asks for that reload.
void gf_noticeWillRespond();
