// The settings objects' window controls. Kept apart from parameter.cpp so that
// the file and value work links without the window layer.

#include "foundation/settings/parameter.h"

namespace {

constexpr int checkBoxSizePx = 12;
constexpr int checkBoxDropPx = 2;  // a check box sits this much below its row
constexpr int buttonHeightPx = 20;
constexpr int editBoxHeightPx = 16;

}  // namespace

void Control::createEditWindow(int x, int width, ui::KeyProcedure procedure)
{
    if (!ui::createControl(ui::ControlKind::editBox, controlId, "", x, y, width, editBoxHeightPx, false)) {
        return;
    }
    oldKeyProcedure = ui::replaceKeyProcedure(controlId, std::move(procedure));
    created = true;
}

void Control::setEnabled(bool enabled) const
{
    if (created) {
        ui::setEnabled(controlId, enabled);
    }
}

void CheckBoxParameter::createWindow(int x)
{
    if (!ui::createControl(ui::ControlKind::checkBox, controlId, "", x, y + checkBoxDropPx, checkBoxSizePx,
                           checkBoxSizePx, true)) {
        return;
    }
    created = true;
    setCheckMark();
}

bool CheckBoxParameter::onClick(std::uint64_t commandId)
{
    if ((commandId & 0xFFFF) != controlId) {
        return false;
    }
    // The box's own state decides, not value: they may disagree.
    const bool newValue = !ui::isChecked(controlId);
    ui::setChecked(controlId, newValue);
    value = newValue;
    save();
    return true;
}

void CheckBoxParameter::setCheckMark() const
{
    if (created) {
        ui::setChecked(controlId, value);
    }
}

void ButtonControl::createWindow(int x, int width)
{
    if (ui::createControl(ui::ControlKind::pushButton, controlId, name, x, y, width, buttonHeightPx, false)) {
        created = true;
    }
}
