/*
 * Drives the settings' check boxes, buttons and edit boxes in a headless window and checks that
 * three places agree: the value in memory, the control on screen and the parameters file. A click
 * goes through the window's command handler to onClick, which changes the value, saves it and logs
 * it; a load goes the other way and fills the controls. The settings are global objects, so their
 * values and controls live outside the fixture.
 */
#include "shell/startup/settings_load.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/time/time_shift.h"
#include "platform/ui/headless/headless_ui.h"
#include "settings_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::Pair;
namespace headless = ui::headless;

namespace {

// The settings in a headless main window whose command handler asks each check
// box in turn, as the window's does.
class ParameterControlsTest : public ztest::SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        headless::reset();
        // The handler uses boxes through the captured fixture pointer, so no message may be
        // delivered once the fixture is gone.
        ASSERT_TRUE(ui::createMainWindow("Zavik", 400, 20, 880, 476, [this](const ui::Message& m) -> std::int64_t {
            if (m.id == ui::MessageId::command) {
                for (CheckBoxParameter* box : boxes) {
                    if (box->onClick(m.wParam)) {
                        break;
                    }
                }
                return 0;
            }
            return ui::defaultWindowProcedure(m);
        }));
    }
    void TearDown() override
    {
        headless::reset();
        SettingsTest::TearDown();
    }

    static std::vector<int> rectOf(ui::ControlId id)
    {
        const ui::Rect r = headless::control(id).value().rect;
        return {r.left, r.top, r.right, r.bottom};
    }

    std::vector<CheckBoxParameter*> boxes{&g_parLog, &g_parWeek};
};

}  // namespace

TEST_F(ParameterControlsTest, ControlsAreCreatedAtTheirRowsInTheirStartingState)
{
    // Both values differ from their defaults (WEEK false, LOG true) and are set before creation,
    // because the first check mark is taken from the value at that moment.
    g_parWeek.value = true;
    g_parLog.value = false;
    g_parWeek.createWindow(71);
    g_parLog.createWindow(652);
    g_parFlushStatic.createWindow(758, 90);
    g_parUnblock.createWindow(323, 70);
    g_parReRead.createWindow(758, 90);
    int keysSeen = 0;
    g_parBlockCallsign.createEditWindow(217, 100, [&keysSeen](const ui::KeyEvent& key) {
        ++keysSeen;
        return g_parBlockCallsign.oldKeyProcedure(key);  // typing still reaches the box
    });

    const auto week = headless::control(g_parWeek.controlId).value();
    EXPECT_EQ(week.kind, ui::ControlKind::checkBox);
    EXPECT_TRUE(week.enabled);
    EXPECT_TRUE(week.checked);
    EXPECT_EQ(week.caption, "");
    // Only the left edge is passed for a check box: 71 gives 71 to 83, a box of 12 by 12, and the
    // top comes from the setting itself.
    EXPECT_EQ(rectOf(g_parWeek.controlId), (std::vector{71, 373, 83, 385}));
    EXPECT_FALSE(headless::control(g_parLog.controlId).value().checked);

    const auto flush = headless::control(g_parFlushStatic.controlId).value();
    EXPECT_EQ(flush.kind, ui::ControlKind::pushButton);
    EXPECT_FALSE(flush.enabled);
    EXPECT_EQ(flush.caption, "Flush static");
    // Left 758 plus the given width 90 makes the right edge 848; the height of 20 is not passed
    // in.
    EXPECT_EQ(rectOf(g_parFlushStatic.controlId), (std::vector{758, 369, 848, 389}));
    EXPECT_EQ(headless::control(g_parUnblock.controlId).value().caption, "Unblock");
    EXPECT_EQ(headless::control(g_parReRead.controlId).value().caption, "Re-read");

    const auto box = headless::control(g_parBlockCallsign.controlId).value();
    EXPECT_EQ(box.kind, ui::ControlKind::editBox);
    EXPECT_FALSE(box.enabled);
    EXPECT_EQ(rectOf(g_parBlockCallsign.controlId), (std::vector{217, 259, 317, 275}));
    for (Control* c : std::initializer_list<Control*>{&g_parWeek, &g_parFlushStatic, &g_parBlockCallsign}) {
        EXPECT_TRUE(c->created);
    }

    // The box starts disabled. Three typed characters give three key events, and the handler hands
    // each one on to oldKeyProcedure, which puts the text into the box.
    g_parBlockCallsign.setEnabled(true);
    EXPECT_TRUE(headless::typeText(g_parBlockCallsign.controlId, "KLM"));
    EXPECT_EQ(keysSeen, 3);
    EXPECT_EQ(headless::control(g_parBlockCallsign.controlId).value().text, "KLM");
}

TEST_F(ParameterControlsTest, AFailedCreationLeavesTheControlUncreated)
{
    headless::failControlCreation(g_parLog.controlId);
    headless::failControlCreation(g_parDestination.controlId);
    g_parLog.createWindow(652);
    g_parDestination.createEditWindow(217, 50, [](const ui::KeyEvent&) { return true; });
    EXPECT_FALSE(g_parLog.created);
    EXPECT_FALSE(g_parDestination.created);
    // Without a control there is no previous key procedure to fall back on, so a handler may call
    // it only after a successful creation.
    EXPECT_FALSE(g_parDestination.oldKeyProcedure);
    g_parLog.setCheckMark();  // no control: nothing happens
    g_parDestination.setEnabled(true);
    EXPECT_TRUE(headless::controls().empty());
}

TEST_F(ParameterControlsTest, AClickFlipsTheBoxStateSavesAndLogsOnlyForItsOwnBox)
{
    writeParameters(entry("WEEK", "false") + entry("LOG", "true"));
    g_parLog.createWindow(652);
    g_parWeek.createWindow(71);
    // The mark and the value disagree: the mark decides.
    g_parWeek.value = true;
    // Value true, mark off, file entry false: flipping the value would store false, while flipping
    // the mark gives true.
    ui::setChecked(g_parWeek.controlId, false);
    // The wrong box returns false and must leave its own state alone. This happens on a real click
    // too, since boxes lists LOG before WEEK.
    EXPECT_FALSE(g_parLog.onClick(g_parWeek.controlId));

    ASSERT_TRUE(headless::click(g_parWeek.controlId));
    EXPECT_TRUE(g_parWeek.value);
    EXPECT_TRUE(headless::control(g_parWeek.controlId).value().checked);
    EXPECT_TRUE(g_parLog.value);
    EXPECT_TRUE(headless::control(g_parLog.controlId).value().checked);
    EXPECT_THAT(fileEntries(), ElementsAre(Pair("WEEK", "true"), Pair("LOG", "true")));
    EXPECT_THAT(logLines(), ElementsAre("WEEK=true"));

    // Only the low 16 bits of a command carry the id.
    EXPECT_TRUE(g_parLog.onClick((7ULL << 16) | g_parLog.controlId));
    // LOG was true with its mark set, so this click turns it off; the 7 above the low 16 bits has
    // no part in the match.
    EXPECT_FALSE(g_parLog.value);
    EXPECT_EQ(storedValue("LOG"), "false");
}

TEST_F(ParameterControlsTest, TheLoadSetsMarksAndBoxTextsFromTheFile)
{
    for (CheckBoxParameter* b : {&g_parWeek, &g_parLog}) {
        b->createWindow(5);
    }
    g_parLateralRange.createEditWindow(217, 34, nullptr);
    g_parBlockCallsign.createEditWindow(217, 100, nullptr);
    g_parDestination.createEditWindow(217, 50, nullptr);
    writeParameters(entry("WEEK", "true") + entry("LOG", "false") + entry("LATERAL_RANGE", "150") +
                    entry("BLOCK_CALLSIGN", "DLH4") + entry("DESTINATION", "EDDF"));
    gf_loadParameters();
    EXPECT_TRUE(headless::control(g_parWeek.controlId).value().checked);
    EXPECT_FALSE(headless::control(g_parLog.controlId).value().checked);
    // The stored 150 is above the setting's limit, and the box shows the clamped 100 rather than
    // the text from the file.
    EXPECT_EQ(headless::control(g_parLateralRange.controlId).value().text, "100");
    EXPECT_EQ(headless::control(g_parBlockCallsign.controlId).value().text, "DLH4");
    // DESTINATION is read but not shown by the load.
    EXPECT_EQ(headless::control(g_parDestination.controlId).value().text, "");

    // A hand-edited text that is no UTF-8 is logged; the box keeps its text.
    writeParameters(entry("BLOCK_CALLSIGN", "DLH\xff"));
    // The byte 0xFF cannot occur in UTF-8. The value in memory takes the bytes as they are, so
    // value and box differ after this load.
    gf_loadParameters();
    EXPECT_EQ(g_parBlockCallsign.valueCopy(), "DLH\xff");
    EXPECT_EQ(headless::control(g_parBlockCallsign.controlId).value().text, "DLH4");
}

TEST_F(ParameterControlsTest, TheTimeShiftFillsEmptiesAndEnablesItsBoxes)
{
    const std::vector<IntBoxParameter*> shiftBoxes{&g_parTimeShiftDays, &g_parTimeShiftHours, &g_parTimeShiftMins};
    for (IntBoxParameter* b : shiftBoxes) {
        b->createEditWindow(748, 30, nullptr);
    }
    auto texts = [&] {
        std::vector<std::string> t;
        for (IntBoxParameter* b : shiftBoxes) {
            t.push_back(headless::control(b->controlId).value().text);
        }
        return t;
    };
    // 2 * 1440 + 90 = 2970 minutes, which splits into 2 days, 1 hour and 30 minutes.
    gf_setTimeShift(2 * 1440 + 90, true);
    EXPECT_THAT(texts(), ElementsAre("2", "1", "30"));
    gf_setTimeShift(0, true);
    // A shift of zero empties the boxes instead of showing 0 in them.
    EXPECT_THAT(texts(), ElementsAre("", "", ""));

    // The shift boxes take input only while SIM_TIME is off, so the setting is applied once in
    // each state.
    g_parSimTime.value = false;
    gf_applySimTimeSetting();
    for (IntBoxParameter* b : shiftBoxes) {
        EXPECT_TRUE(headless::control(b->controlId).value().enabled);
    }
    g_parSimTime.value = true;
    gf_applySimTimeSetting();
    for (IntBoxParameter* b : shiftBoxes) {
        EXPECT_FALSE(headless::control(b->controlId).value().enabled);
    }
}
