// The FLTK child controls: a check box that never toggles itself, an edit box
// whose keys go through its key procedure, and a plain push button.

#include "foundation/log.h"
#include "platform/os/utf16.h"
#include "platform/ui/fltk/fltk_canvas.h"
#include "platform/ui/fltk/fltk_main_window.h"
#include "platform/ui/fltk/fltk_state.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/fl_draw.H>

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace ui {

using fltk::state;

namespace {

// Text size of the edit boxes and button captions, in pixels: fits a 16-pixel box.
constexpr int controlFontPixels = 12;
// The check box's square, in pixels.
constexpr int checkSquarePixels = 12;

// The id is first cast to 32 bits unsigned so that the upper half of wParam stays zero: an id of
// -1 would arrive as 0xFFFFFFFF, not sign-extended to 64 bits.
void lf_sendCommand(ControlId id)
{
    fltk::callProcedure(Message{MessageId::command, static_cast<std::uint64_t>(static_cast<std::uint32_t>(id)), 0,
                                nullptr});
}

// The background the window asks for (ctlColorEdit / ctlColorStatic), if any.
std::optional<Colour> lf_askBackground(ControlId id, MessageId message)
{
    // The answer comes back in two parts: a non-zero result says the procedure has an opinion, and
    // the colour itself is read from the background it left on this canvas. callProcedure also
    // returns 0 after an exception, so a failing procedure means no colour.
    fltk::FltkCanvas canvas;
    if (fltk::callProcedure(Message{message, static_cast<std::uint64_t>(static_cast<std::uint32_t>(id)), 0,
                                    &canvas}) == 0) {
        return std::nullopt;
    }
    return canvas.backgroundColour();
}

// A control whose record changed: the GUI thread brings its widget in line now,
// any other thread leaves that to the GUI thread.
void lf_changed(ControlId id)
{
    if (fltk::onGuiThread()) {
        fltk::syncControl(id);
        return;
    }
    {
        // The id must be in the set before the wake, because lf_onAwake takes the whole set at
        // once. Several changes to one control merge into a single sync. The lock ends with this
        // block since wakeGuiThread locks the same non-recursive mutex.
        const std::lock_guard lock(state().mutex);
        state().changedControls.insert(id);
    }
    fltk::wakeGuiThread();
}

// True from another thread's change until lf_onAwake takes the set.
bool lf_changePending(ControlId id)
{
    const std::lock_guard lock(state().mutex);
    return state().changedControls.contains(id);
}

// Holds no mark of its own. A click or Space sends a command; if the program then calls
// setChecked, the changed record leads through lf_changed and syncControl to a redraw, and draw()
// reads the new mark.
class CheckBoxWidget : public Fl_Widget {
public:
    CheckBoxWidget(ControlId id, int x, int y, int w, int h) : Fl_Widget(x, y, w, h), id_(id) {}

    int handle(int event) override
    {
        switch (event) {
        case FL_PUSH:
            if (Fl::visible_focus()) {
                take_focus();
            }
            pressed_ = true;
            // Taking the push makes FLTK send the following drag and release here too, even when
            // the pointer has left the widget.
            return 1;
        case FL_DRAG:
            return 1;
        // Releasing outside the square's widget cancels the click.
        case FL_RELEASE: {
            // Only the command: the program reads the mark and sets it itself.
            const bool clicked = pressed_ && Fl::event_inside(this);
            pressed_ = false;
            if (clicked) {
                lf_sendCommand(id_);
            }
            return 1;
        }
        case FL_KEYBOARD:
            if (Fl::focus() == this && Fl::event_key() == ' ') {
                lf_sendCommand(id_);
                return 1;
            }
            // Keys other than Space are refused, so FLTK can offer them elsewhere.
            return 0;
        case FL_FOCUS:
        case FL_UNFOCUS:
            return Fl::visible_focus() ? 1 : 0;
        case FL_ENTER:
        case FL_LEAVE:
            return 1;
        default:
            return Fl_Widget::handle(event);
        }
    }

    void draw() override
    {
        if (const auto bg = lf_askBackground(id_, MessageId::ctlColorStatic)) {
            fl_rectf(x(), y(), w(), h(), fltk::toFlColour(*bg));
        } else {
            fl_rectf(x(), y(), w(), h(), FL_BACKGROUND_COLOR);
        }
        // The square shrinks with a small control and is centred vertically: with a height of 16
        // the side is 12 and the top lies 2 pixels below y().
        const int side = std::min({checkSquarePixels, w(), h()});
        const int top = y() + (h() - side) / 2;
        fl_rectf(x(), top, side, side, active_r() ? FL_WHITE : fl_rgb_color(0xE0, 0xE0, 0xE0));
        fl_color(active_r() ? FL_BLACK : FL_DARK2);
        fl_rect(x(), top, side, side);
        if (state().controls.isChecked(id_)) {
            // For a side of 12 the mark runs from (3, 6) through (5, 9) to (10, 3), counted from
            // the square's corner.
            fl_line_style(FL_SOLID, 2);
            fl_line(x() + side / 4, top + side / 2, x() + side / 2 - 1, top + side * 3 / 4, x() + side * 3 / 4 + 1,
                    top + side / 4);
            // The line style outlasts this call in FLTK, so the width of 2 would otherwise carry
            // over to whatever is drawn next.
            fl_line_style(0);
        }
    }

private:
    ControlId id_;
    bool pressed_ = false;
};

// A key goes first to the procedure in the record. The one installed at creation leads back here
// through ownHandling(), where Fl_Input edits the text and onChanged copies it to the record. A
// replacement that does not call the old procedure thereby suppresses the editing.
class EditBoxWidget : public Fl_Input {
public:
    EditBoxWidget(ControlId id, int x, int y, int w, int h) : Fl_Input(x, y, w, h), id_(id)
    {
        box(FL_BORDER_BOX);
        textsize(controlFontPixels);
        // Keep the record in step with the user's editing; Enter is handled in handle().
        when(FL_WHEN_CHANGED);
        callback(onChanged, this);
    }

    int handle(int event) override
    {
        // Mouse, focus and paste events keep Fl_Input's own handling and do not reach the key
        // procedure.
        if (event != FL_KEYBOARD) {
            return Fl_Input::handle(event);
        }
        const int key = Fl::event_key();
        const bool enter = key == FL_Enter || key == FL_KP_Enter;
        KeyEvent keyEvent{id_, enter ? Key::enter : Key::other, {}};
        if (!enter) {
            keyEvent.text.assign(Fl::event_text(), static_cast<std::size_t>(std::max(Fl::event_length(), 0)));
        }
        // Called with no lock held: the procedure may call the layer.
        const KeyProcedure procedure = state().controls.keyProcedure(id_);
        try {
            return procedure && procedure(keyEvent) ? 1 : 0;
        } catch (const std::exception& e) {
            gf_logWarning(fmt::format("ui: key procedure exception {}, control {}", e.what(), id_));
        } catch (...) {
            gf_logWarning(fmt::format("ui: key procedure exception, control {}", id_));
        }
        // After an exception the key counts as taken; the exception itself must not travel on
        // through FLTK's event dispatch.
        return 1;
    }

    // The box's own editing of the key being handled.
    int ownHandling() { return Fl_Input::handle(FL_KEYBOARD); }

    // A view into the widget's own buffer, valid until the next edit.
    std::string_view text() const { return {value(), static_cast<std::size_t>(size())}; }

    void draw() override
    {
        if (const auto bg = lf_askBackground(id_, MessageId::ctlColorEdit)) {
            color(fltk::toFlColour(*bg));
        }
        Fl_Input::draw();
    }

private:
    static void onChanged(Fl_Widget*, void* data)
    {
        auto* self = static_cast<EditBoxWidget*>(data);
        // A text the program set and the GUI thread has not shown yet wins.
        if (!lf_changePending(self->id_)) {
            // Writes to the record directly, not through ui::setText, so the user's typing does
            // not trigger a sync back into the box.
            state().controls.setText(self->id_, self->text());
        }
    }

    ControlId id_;
};

// The id travels in the user-data pointer itself, so there is nothing to allocate or free;
// lf_makeWidget does the opposite cast.
void lf_buttonCallback(Fl_Widget*, void* data)
{
    lf_sendCommand(static_cast<ControlId>(reinterpret_cast<std::intptr_t>(data)));
}

// Looks the widget up by id at each call instead of capturing a pointer: it is made before the
// widget exists, and a copy the program still holds after the widgets are destroyed finds nothing
// and returns false. It reads the widget map, so it must run on the GUI thread.
KeyProcedure lf_ownKeyProcedure(ControlId id)
{
    return [id](const KeyEvent& event) {
        if (event.key == Key::enter) {
            return true;  // taken, and nothing happens
        }
        const auto it = state().widgets.find(id);
        auto* box = it == state().widgets.end() ? nullptr : dynamic_cast<EditBoxWidget*>(it->second);
        return box != nullptr && box->ownHandling() != 0;
    };
}

Fl_Widget* lf_makeWidget(const ControlState& c)
{
    fltk::MainWindowWidget* window = state().window;
    const int x = c.rect.left;
    const int y = c.rect.top;
    int width = c.rect.right - c.rect.left;
    const int height = c.rect.bottom - c.rect.top;
    // With no current group the constructors below do not add the widget to some group by
    // themselves; the add() at the end does it explicitly.
    Fl_Group::current(nullptr);
    Fl_Widget* widget = nullptr;
    switch (c.kind) {
    case ControlKind::checkBox:
        widget = new CheckBoxWidget(c.id, x, y, width, height);
        break;
    case ControlKind::editBox:
        // A box running past the window's edge is cut there, so its text does not scroll out of sight.
        width = std::max(0, std::min(width, window->w() - x));
        // In a window 300 wide, a box at x 250 with width 80 becomes 50 wide; one starting beyond
        // the edge gets width 0.
        widget = new EditBoxWidget(c.id, x, y, width, height);
        break;
    case ControlKind::pushButton: {
        auto* button = new Fl_Button(x, y, width, height);
        // Copied because the caption belongs to the caller's temporary record, which the button
        // outlives.
        button->copy_label(c.caption.c_str());
        button->labelsize(controlFontPixels);
        button->callback(lf_buttonCallback, reinterpret_cast<void*>(static_cast<std::intptr_t>(c.id)));
        widget = button;
        break;
    }
    }
    window->add(widget);
    return widget;
}

}  // namespace

namespace fltk {

// Copies the current record rather than one particular change, so it can be repeated freely and
// late calls still end at the newest state.
void syncControl(ControlId id)
{
    auto& s = state();
    if (s.window == nullptr) {
        return;
    }
    const auto record = s.controls.find(id);
    auto it = s.widgets.find(id);
    if (!record) {
        return;
    }
    if (it == s.widgets.end()) {
        it = s.widgets.emplace(id, lf_makeWidget(*record)).first;
    }
    Fl_Widget* widget = it->second;
    if (record->enabled && !widget->active()) {
        widget->activate();
    } else if (!record->enabled && widget->active()) {
        widget->deactivate();
    }
    if (auto* box = dynamic_cast<EditBoxWidget*>(widget)) {
        // Setting the value also moves the cursor, so an unchanged text is left alone.
        if (box->text() != record->text) {
            box->value(record->text.data(), static_cast<int>(record->text.size()));
        }
    }
    // Needed even when nothing above changed: a new check mark exists in the record alone.
    widget->redraw();
}

// Must run while the window still exists or after its pointer is null. The records go too, so the
// next window can use the same ids again.
void destroyControlWidgets()
{
    auto& s = state();
    for (auto& [id, widget] : s.widgets) {
        if (s.window != nullptr) {
            // A group deletes the children it still holds, so the widget leaves the window before
            // it is deleted here.
            s.window->remove(widget);
        }
        delete widget;
    }
    s.widgets.clear();
    s.controls.clear();
}

}  // namespace fltk

// On the GUI thread the widget exists on return; from another thread the record exists at once and
// the widget follows with the next wake.
bool createControl(ControlKind kind, ControlId id, std::string_view caption, int x, int y, int width, int height,
                   bool enabled)
{
    {
        const std::lock_guard lock(state().mutex);
        if (!state().windowExists) {
            return false;
        }
    }
    ControlState c;
    if (!makeControlState(kind, id, caption, x, y, width, height, enabled, c)) {
        return false;
    }
    if (kind == ControlKind::editBox) {
        // Set before the record is added, so other threads cannot find an edit box without its
        // procedure.
        c.keyProcedure = lf_ownKeyProcedure(id);
    }
    if (!state().controls.add(std::move(c))) {
        return false;
    }
    lf_changed(id);
    return true;
}

bool controlExists(ControlId id)
{
    return state().controls.exists(id);
}

void setChecked(ControlId id, bool checked)
{
    // An unchanged value or unknown id ends here, with no wake and no redraw.
    if (state().controls.setChecked(id, checked)) {
        lf_changed(id);
    }
}

bool isChecked(ControlId id)
{
    return state().controls.isChecked(id);
}

void setEnabled(ControlId id, bool enabled)
{
    if (state().controls.setEnabled(id, enabled)) {
        lf_changed(id);
    }
}

bool isEnabled(ControlId id)
{
    return state().controls.isEnabled(id);
}

void setText(ControlId id, std::string_view utf8)
{
    // Checked first, so invalid text raises before the record is touched.
    requireValidUtf8(utf8);
    if (state().controls.setText(id, utf8)) {
        lf_changed(id);
    }
}

std::string getText(ControlId id, std::size_t maxUtf16Units)
{
    // A character that does not fit is dropped whole: "ab" followed by an emoji of two units, cut
    // to 3, gives "ab".
    return cutToUtf16Units(state().controls.text(id), maxUtf16Units);
}

KeyProcedure replaceKeyProcedure(ControlId id, KeyProcedure procedure)
{
    // No sync is needed: the edit box fetches its procedure from the record at every key, so the
    // new one applies from the next key on.
    return state().controls.replaceKeyProcedure(id, std::move(procedure));
}

}  // namespace ui
