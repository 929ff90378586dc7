/*
 * Checks the window layer that works without a screen: creating controls, clicking them, and
 * reading and changing their state. A click travels as a command message to the window's
 * procedure, which passes it to onMessage, where the fixture collects the control ids. The
 * controls depend on the main window, so it is created first.
 */
#include "foundation/exceptions.h"
#include "headless_fixture.h"

#include <gmock/gmock.h>

#include <thread>

using namespace ui;
using ::testing::ElementsAre;

namespace {

class HeadlessControls : public ztest::HeadlessUiTest {
protected:
    void SetUp() override
    {
        HeadlessUiTest::SetUp();
        // The window's procedure looks this up at each message, so a test may replace it after the
        // window exists.
        onMessage = [this](const Message& m) -> std::int64_t {
            if (m.id == MessageId::command) {
                commands.push_back(static_cast<ControlId>(m.wParam));
            }
            return 0;
        };
        ASSERT_TRUE(createWindow());
        ASSERT_TRUE(createControl(ControlKind::checkBox, 1001, "", 5, 30, 12, 12, true));
        ASSERT_TRUE(createControl(ControlKind::editBox, 1017, "", 217, 200, 34, 16, false));
        ASSERT_TRUE(createControl(ControlKind::pushButton, 1028, "Unblock", 323, 308, 70, 20, false));
    }

    std::vector<ControlId> commands;
};

TEST_F(HeadlessControls, ControlsAreRecordedAsCreated)
{
    const auto all = headless::controls();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].kind, ControlKind::checkBox);
    EXPECT_TRUE(all[0].enabled);
    // The rectangle holds edges, not sizes: right is 5 + 12 = 17 and bottom is 30 + 12 = 42.
    EXPECT_EQ((std::vector{all[0].rect.left, all[0].rect.top, all[0].rect.right, all[0].rect.bottom}),
              (std::vector{5, 30, 17, 42}));
    EXPECT_EQ(all[1].kind, ControlKind::editBox);
    EXPECT_FALSE(all[1].enabled);
    EXPECT_EQ(all[2].caption, "Unblock");
    EXPECT_TRUE(controlExists(1028));
    EXPECT_FALSE(controlExists(4711));

    // A taken id, a failing creation and a control without a window all fail.
    EXPECT_FALSE(createControl(ControlKind::checkBox, 1001, "", 5, 58, 12, 12, true));
    // The id 1002 is still free, so the refusal can only come from this request to fail.
    headless::failControlCreation(1002);
    EXPECT_FALSE(createControl(ControlKind::checkBox, 1002, "", 5, 58, 12, 12, true));
    EXPECT_FALSE(controlExists(1002));
    destroyMainWindow();
    EXPECT_FALSE(createControl(ControlKind::checkBox, 1003, "", 5, 58, 12, 12, true));
}

TEST_F(HeadlessControls, ACheckBoxClickOnlySendsItsIdAndTheProgramSetsTheMark)
{
    // The program's reaction, as the settings do it: read the mark and set the opposite.
    onMessage = [this](const Message& m) -> std::int64_t {
        if (m.id == MessageId::command) {
            commands.push_back(static_cast<ControlId>(m.wParam));
            // The mark changes here and nowhere else. If the control toggled itself as well, the
            // two changes would cancel out.
            setChecked(1001, !isChecked(1001));
        }
        return 0;
    };
    EXPECT_TRUE(headless::click(1001));
    EXPECT_THAT(commands, ElementsAre(1001));
    EXPECT_TRUE(isChecked(1001)) << "a click toggles exactly once";
    EXPECT_TRUE(headless::click(1001));
    EXPECT_FALSE(isChecked(1001));

    // Without a reaction the mark stays as it was.
    onMessage = nullptr;
    // The click still counts as delivered: without onMessage the fixture hands the command to the
    // default procedure.
    EXPECT_TRUE(headless::click(1001));
    EXPECT_FALSE(isChecked(1001));
}

TEST_F(HeadlessControls, DisabledControlsAndEditBoxesSendNoCommand)
{
    EXPECT_FALSE(headless::click(1028)) << "disabled button";
    EXPECT_FALSE(headless::click(1017)) << "edit box";
    EXPECT_FALSE(headless::click(4711)) << "no such control";
    setEnabled(1028, true);
    EXPECT_TRUE(isEnabled(1028));
    EXPECT_TRUE(headless::click(1028));
    setEnabled(1001, false);
    EXPECT_FALSE(headless::click(1001));
    // One id only, so none of the refused clicks sent a command.
    EXPECT_THAT(commands, ElementsAre(1028));
}

TEST_F(HeadlessControls, StateCallsFromOtherThreadsAnswerAtOnce)
{
    // No message loop runs: a call that waited for the GUI thread would hang here.
    std::jthread other([] {
        setChecked(1001, true);
        setEnabled(1017, true);
        setText(1017, "42");
    });
    // Joined by hand because the destructor would join only at the end of the test, after the
    // checks.
    other.join();
    EXPECT_TRUE(isChecked(1001));
    EXPECT_TRUE(isEnabled(1017));
    EXPECT_EQ(getText(1017, 510), "42");
    EXPECT_EQ(headless::control(1017)->text, "42");
}

TEST_F(HeadlessControls, GetTextCutsAtUtf16UnitsWithoutSplittingACharacter)
{
    const std::string plane = "\xF0\x9F\x9B\xA9";  // two UTF-16 units
    struct Case {
        std::string text;
        std::size_t units;
        std::string expected;
    };
    // The limit counts UTF-16 units, not bytes: "Zü" is 3 bytes but 2 units. With 2 units, "a"
    // leaves room for one, and the next character needs two, so it is dropped whole.
    const Case cases[] = {
        {"EHAM", 510, "EHAM"},
        {"EHAM", 2, "EH"},
        {"Zürich", 2, "Zü"},
        {"a" + plane, 3, "a" + plane},
        {"a" + plane, 2, "a"},
        {plane, 1, ""},
        {std::string(600, '7'), 510, std::string(510, '7')},
    };
    for (const Case& c : cases) {
        setText(1017, c.text);
        EXPECT_EQ(getText(1017, c.units), c.expected) << c.text << " / " << c.units;
    }
    EXPECT_EQ(getText(4711, 510), "");
}

TEST_F(HeadlessControls, InvalidUtf8TextIsRefusedAndTheBoxKeepsItsText)
{
    setText(1017, "42");
    try {
        // 0xC3 announces a second byte, but "(" cannot continue a character, so the text is not
        // valid UTF-8.
        setText(1017, "4\xC3(");
        ADD_FAILURE() << "accepted";
    } catch (const win32::Utf8ConversionException& e) {
        // 1113 is the Windows error ERROR_NO_UNICODE_TRANSLATION.
        EXPECT_EQ(e.errorCode, 1113);
    }
    EXPECT_EQ(getText(1017, 510), "42");
}

}  // namespace
