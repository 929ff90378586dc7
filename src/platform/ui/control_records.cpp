/*
 * Keeps the state of a window's controls in a map by id, beside a list of ids that remembers the
 * order in which they were added. The class's methods take one mutex for their whole access and
 * hand out copies, so a caller never holds a reference into the map after the lock is gone.
 * Setters report whether anything changed. The free functions at the end take no lock; they check
 * or shorten text and build a state that can then be passed to add.
 */
#include "platform/ui/control_records.h"

#include "platform/os/utf16.h"

#include <algorithm>
#include <utility>

namespace ui {

bool ControlRecords::add(ControlState state)
{
    const std::lock_guard lock(mutex_);
    // Read before state is moved from, as the id is needed again for the order list.
    const ControlId id = state.id;
    // emplace does not overwrite: a second control with the same id is refused and the first stays
    // as it was.
    if (!controls_.emplace(id, std::move(state)).second) {
        return false;
    }
    // Map and list must hold the same ids; all() relies on it, since at() throws for an id that is
    // missing from the map.
    order_.push_back(id);
    return true;
}

void ControlRecords::clear()
{
    // The key procedures may own captures whose destructors must not run under the lock.
    std::map<ControlId, ControlState> old;
    {
        const std::lock_guard lock(mutex_);
        old.swap(controls_);
        order_.clear();
    }
}

bool ControlRecords::exists(ControlId id) const
{
    const std::lock_guard lock(mutex_);
    return controls_.contains(id);
}

std::optional<ControlState> ControlRecords::find(ControlId id) const
{
    const std::lock_guard lock(mutex_);
    const auto it = controls_.find(id);
    if (it == controls_.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::vector<ControlState> ControlRecords::all() const
{
    const std::lock_guard lock(mutex_);
    std::vector<ControlState> out;
    out.reserve(order_.size());
    for (const ControlId id : order_) {
        out.push_back(controls_.at(id));
    }
    return out;
}

bool ControlRecords::setChecked(ControlId id, bool checked)
{
    const std::lock_guard lock(mutex_);
    const auto it = controls_.find(id);
    // False covers both an unknown id and a value that is already set, so true means a real
    // change.
    if (it == controls_.end() || it->second.checked == checked) {
        return false;
    }
    it->second.checked = checked;
    return true;
}

bool ControlRecords::setEnabled(ControlId id, bool enabled)
{
    const std::lock_guard lock(mutex_);
    const auto it = controls_.find(id);
    if (it == controls_.end() || it->second.enabled == enabled) {
        return false;
    }
    it->second.enabled = enabled;
    return true;
}

bool ControlRecords::setText(ControlId id, std::string_view utf8)
{
    const std::lock_guard lock(mutex_);
    const auto it = controls_.find(id);
    if (it == controls_.end() || it->second.text == utf8) {
        return false;
    }
    it->second.text = std::string(utf8);
    return true;
}

bool ControlRecords::appendText(ControlId id, std::string_view utf8)
{
    const std::lock_guard lock(mutex_);
    const auto it = controls_.find(id);
    if (it == controls_.end() || utf8.empty()) {
        return false;
    }
    it->second.text += utf8;
    return true;
}

bool ControlRecords::isChecked(ControlId id) const
{
    const std::lock_guard lock(mutex_);
    const auto it = controls_.find(id);
    return it != controls_.end() && it->second.checked;
}

bool ControlRecords::isEnabled(ControlId id) const
{
    const std::lock_guard lock(mutex_);
    const auto it = controls_.find(id);
    return it != controls_.end() && it->second.enabled;
}

std::string ControlRecords::text(ControlId id) const
{
    const std::lock_guard lock(mutex_);
    const auto it = controls_.find(id);
    return it == controls_.end() ? std::string() : it->second.text;
}

// Swaps the new procedure in and returns the previous one, which therefore is not destroyed under
// the lock. An unknown id or a control other than an edit box gets an empty result and stays
// unchanged.
KeyProcedure ControlRecords::replaceKeyProcedure(ControlId id, KeyProcedure procedure)
{
    const std::lock_guard lock(mutex_);
    const auto it = controls_.find(id);
    if (it == controls_.end() || it->second.kind != ControlKind::editBox) {
        return {};
    }
    std::swap(it->second.keyProcedure, procedure);
    return procedure;
}

KeyProcedure ControlRecords::keyProcedure(ControlId id) const
{
    const std::lock_guard lock(mutex_);
    const auto it = controls_.find(id);
    // The caller gets a copy and can run it after the lock is released.
    return it == controls_.end() ? KeyProcedure() : it->second.keyProcedure;
}

// Counts in UTF-16 units, not bytes or characters. A letter followed by an emoji is 3 units; with
// a limit of 2 the cut would split the emoji's pair, so only the letter is kept.
std::string cutToUtf16Units(std::string_view utf8, std::size_t maxUtf16Units)
{
    std::u16string wide = os::utf8ToUtf16(utf8);
    if (wide.size() > maxUtf16Units) {
        std::size_t keep = maxUtf16Units;
        // Never keep the first half of a surrogate pair alone.
        if (keep > 0 && wide[keep - 1] >= 0xD800 && wide[keep - 1] <= 0xDBFF) {
            --keep;
        }
        wide.resize(keep);
    }
    return os::utf16ToUtf8(wide);
}

void requireValidUtf8(std::string_view utf8)
{
    if (!os::isValidUtf8(utf8)) {
        // The converter raises the platform's own exception with its own text.
        static_cast<void>(os::utf8ToUtf16(utf8));
    }
}

bool makeControlState(ControlKind kind, ControlId id, std::string_view caption, int x, int y, int width, int height,
                      bool enabled, ControlState& out)
{
    // Checked before out is touched, so a refused call leaves it unchanged.
    if (width < 0 || height < 0 || !os::isValidUtf8(caption)) {
        return false;
    }
    out = ControlState{};
    out.kind = kind;
    out.id = id;
    out.caption = std::string(caption);
    // Rect takes edges, not sizes: x 10 and width 50 give a right edge of 60.
    out.rect = Rect{x, y, x + width, y + height};
    out.enabled = enabled;
    return true;
}

}  // namespace ui
