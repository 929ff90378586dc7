// The headless child controls and the user's actions on them.

#include "platform/ui/headless/headless_state.h"

#include "platform/os/utf16.h"

#include <fmt/format.h>

#include <algorithm>

namespace ui {

using headless::detail::record;
using headless::detail::state;

namespace {

std::string_view lf_kindName(ControlKind kind)
{
    switch (kind) {
    case ControlKind::checkBox:
        return "checkBox";
    case ControlKind::pushButton:
        return "pushButton";
    case ControlKind::editBox:
        return "editBox";
    }
    // Reached only by a value that is none of the cases above.
    return "?";
}

// An edit box's own editing: Enter is taken and does nothing, characters are typed at the end.
KeyProcedure lf_builtInKeyProcedure(ControlId id)
{
    // Holds the id and not the control, so each key looks the box up afresh in the shared records.
    return [id](const KeyEvent& event) {
        if (event.key == Key::enter) {
            return true;
        }
        return state().controls.appendText(id, event.text);
    };
}

headless::ControlRecord lf_toRecord(const ControlState& c)
{
    return headless::ControlRecord{c.kind, c.id, c.caption, c.rect, c.enabled, c.checked, c.text};
}

// The length in bytes of the UTF-8 character starting with this byte (1 for a stray byte).
std::size_t lf_characterLength(unsigned char lead)
{
    // The lead byte tells the length: 0xC3 gives 2, 0xE2 gives 3, 0xF0 gives 4. A continuation
    // byte such as 0xA9, or 0xF8 and above, gives 1, so a caller always moves on.
    if (lead >= 0xF0 && lead < 0xF8) {
        return 4;
    }
    if (lead >= 0xE0) {
        return lead < 0xF0 ? 3 : 1;
    }
    if (lead >= 0xC0) {
        return 2;
    }
    return 1;
}

// Hands out a copy of the control, so the caller can use it with no lock held.
std::optional<ControlState> lf_enabledEditBox(ControlId id)
{
    auto c = state().controls.find(id);
    if (!c || c->kind != ControlKind::editBox || !c->enabled) {
        return std::nullopt;
    }
    return c;
}

}  // namespace

bool createControl(ControlKind kind, ControlId id, std::string_view caption, int x, int y, int width, int height,
                   bool enabled)
{
    // Recorded before the checks, so a refused creation shows up in the calls too.
    record("createControl", id,
           fmt::format("{} {} {} {} {} {}", lf_kindName(kind), x, y, width, height, enabled ? "true" : "false"));
    auto& s = state();
    {
        // The lock ends with this block: the controls have a lock of their own, and neither may be
        // held while taking the other.
        const std::lock_guard lock(s.mutex);
        if (!s.window.exists || s.failingControls.contains(id)) {
            return false;
        }
    }
    ControlState c;
    if (!makeControlState(kind, id, caption, x, y, width, height, enabled, c)) {
        return false;
    }
    if (kind == ControlKind::editBox) {
        // Set before the control is added, so that an edit box is not in the records without its
        // own editing.
        c.keyProcedure = lf_builtInKeyProcedure(id);
    }
    return s.controls.add(std::move(c));
}

bool controlExists(ControlId id)
{
    record("controlExists", id);
    return state().controls.exists(id);
}

void setChecked(ControlId id, bool checked)
{
    record("setChecked", id, checked ? "true" : "false");
    state().controls.setChecked(id, checked);
}

bool isChecked(ControlId id)
{
    record("isChecked", id);
    return state().controls.isChecked(id);
}

void setEnabled(ControlId id, bool enabled)
{
    record("setEnabled", id, enabled ? "true" : "false");
    state().controls.setEnabled(id, enabled);
}

bool isEnabled(ControlId id)
{
    record("isEnabled", id);
    return state().controls.isEnabled(id);
}

void setText(ControlId id, std::string_view utf8)
{
    record("setText", id, std::string(utf8));
    requireValidUtf8(utf8);
    state().controls.setText(id, utf8);
}

std::string getText(ControlId id, std::size_t maxUtf16Units)
{
    record("getText", id, fmt::format("{}", maxUtf16Units));
    // The limit counts UTF-16 units, not bytes or characters: a character above U+FFFF takes two.
    return cutToUtf16Units(state().controls.text(id), maxUtf16Units);
}

KeyProcedure replaceKeyProcedure(ControlId id, KeyProcedure procedure)
{
    record("replaceKeyProcedure", id);
    return state().controls.replaceKeyProcedure(id, std::move(procedure));
}

namespace headless {

std::vector<ControlRecord> controls()
{
    std::vector<ControlRecord> out;
    for (const ControlState& c : detail::state().controls.all()) {
        out.push_back(lf_toRecord(c));
    }
    return out;
}

std::optional<ControlRecord> control(ControlId id)
{
    const auto c = detail::state().controls.find(id);
    if (!c) {
        return std::nullopt;
    }
    return lf_toRecord(*c);
}

bool click(ControlId id)
{
    const auto c = detail::state().controls.find(id);
    if (!c || c->kind == ControlKind::editBox || !c->enabled) {
        return false;
    }
    // A copy, called with no lock held, because the procedure may call back into the layer, which
    // locks the state itself.
    const WindowProcedure procedure = detail::procedure();
    if (!procedure) {
        return false;
    }
    // Going through 32 bits first keeps the upper half of wParam zero, even for a negative id. The
    // checked mark is not changed here; that is up to the handling of `command`.
    procedure(Message{MessageId::command, static_cast<std::uint64_t>(static_cast<std::uint32_t>(id)), 0, nullptr});
    return true;
}

std::optional<bool> pressKey(ControlId id, Key key, std::string_view text)
{
    const auto c = lf_enabledEditBox(id);
    if (!c || !c->keyProcedure) {
        return std::nullopt;
    }
    // Runs the copy held in c, so the procedure may replace itself in the records during the call.
    return c->keyProcedure(KeyEvent{id, key, std::string(text)});
}

std::optional<bool> pressEnter(ControlId id)
{
    return pressKey(id, Key::enter);
}

bool typeText(ControlId id, std::string_view utf8, bool replace)
{
    if (!lf_enabledEditBox(id)) {
        return false;
    }
    if (replace) {
        // Goes straight to the records: a user's action must not appear as a recorded setText
        // call.
        detail::state().controls.setText(id, "");
    }
    for (std::size_t i = 0; i < utf8.size();) {
        // The cut to the bytes left keeps a truncated last character inside the text: 0xE2 as the
        // final byte gives min(3, 1) = 1. For "aé" the lengths are 1 and 2, so two keys are sent.
        const std::size_t n = std::min(lf_characterLength(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        // Tests whether there is an answer, not what it is: a key the procedure did not take does
        // not stop the typing. A box that gets disabled halfway does, and the characters typed
        // before stay.
        if (!pressKey(id, Key::other, utf8.substr(i, n))) {
            return false;
        }
        i += n;
    }
    return true;
}

}  // namespace headless

}  // namespace ui
