#pragma once
// The window layer's own record of the child controls, shared by both back ends.
// Every thread reads and changes control state here, under one leaf mutex (no
// other lock is ever taken while it is held), so no caller waits for the GUI
// thread; the back end then brings its widgets in line with the record.

#include "platform/ui/ui.h"

#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

struct ControlState {
    ControlKind kind = ControlKind::checkBox;
    ControlId id = 0;
    std::string caption;
    Rect rect;
    bool enabled = true;
    bool checked = false;
    std::string text;
    KeyProcedure keyProcedure;  // edit boxes only
};

// The record of a new control; false when the arguments cannot make one
// (negative size, caption not UTF-8).
bool makeControlState(ControlKind kind, ControlId id, std::string_view caption, int x, int y, int width, int height,
                      bool enabled, ControlState& out);

class ControlRecords {
public:
    // False when a control with this id exists already.
    bool add(ControlState state);
    void clear();
    bool exists(ControlId id) const;
    std::optional<ControlState> find(ControlId id) const;
    // In creation order.
    std::vector<ControlState> all() const;

    // Each returns false when the control does not exist or the value did not change.
    bool setChecked(ControlId id, bool checked);
    bool setEnabled(ControlId id, bool enabled);
    bool setText(ControlId id, std::string_view utf8);
    bool appendText(ControlId id, std::string_view utf8);

    bool isChecked(ControlId id) const;
    bool isEnabled(ControlId id) const;
    std::string text(ControlId id) const;

    // Swaps in a new key procedure of an edit box and returns the old one; empty
    // when the id is no edit box.
    KeyProcedure replaceKeyProcedure(ControlId id, KeyProcedure procedure);
    KeyProcedure keyProcedure(ControlId id) const;

private:
    mutable std::mutex mutex_;
    std::map<ControlId, ControlState> controls_;
    std::vector<ControlId> order_;
};

// The UTF-8 text cut to at most maxUtf16Units UTF-16 units without splitting a
// character. Invalid UTF-8 raises win32::Utf8ConversionException.
std::string cutToUtf16Units(std::string_view utf8, std::size_t maxUtf16Units);

// Raises win32::Utf8ConversionException (error 1113) when the text is no valid UTF-8.
void requireValidUtf8(std::string_view utf8);

}  // namespace ui
