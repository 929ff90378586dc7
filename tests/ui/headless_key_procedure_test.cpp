/*
 * Checks how a key procedure put in place of an edit box's own one sees the keys, and how it
 * passes them on. Typed text and Enter go to the newest procedure first; it returns true to keep a
 * key or calls the one it replaced, down to the box's own procedure, which changes the text.
 */
#include "headless_fixture.h"

#include <gmock/gmock.h>

using namespace ui;
using ::testing::ElementsAre;

namespace {

class HeadlessKeyProcedure : public ztest::HeadlessUiTest {
protected:
    void SetUp() override
    {
        HeadlessUiTest::SetUp();
        ASSERT_TRUE(createWindow());
        ASSERT_TRUE(createControl(ControlKind::editBox, 1017, "", 217, 200, 34, 16, true));
        ASSERT_TRUE(createControl(ControlKind::checkBox, 1001, "", 5, 30, 12, 12, true));
    }
};

// The way the settings' box procedures work: Enter takes the box's value, every
// other key goes to the procedure that was replaced.
TEST_F(HeadlessKeyProcedure, EnterReachesTheNewProcedureAlsoWhenUnchangedAndTypingStillWorks)
{
    std::vector<std::string> taken;
    // Declared first and captured by reference: it is still empty when the lambda is built and is
    // filled by the return value before any key arrives.
    KeyProcedure old;
    old = replaceKeyProcedure(1017, [&](const KeyEvent& e) {
        if (e.key == Key::enter) {
            taken.push_back(getText(e.control, 510));
            return true;
        }
        return old(e);
    });
    ASSERT_TRUE(old);

    EXPECT_TRUE(headless::typeText(1017, "42"));
    EXPECT_EQ(headless::pressEnter(1017), true);
    EXPECT_EQ(headless::pressEnter(1017), true);  // same value again
    // With false the text is added to what the box holds, so 42 becomes 427.
    EXPECT_TRUE(headless::typeText(1017, "7", false));
    EXPECT_EQ(headless::pressEnter(1017), true);
    EXPECT_THAT(taken, ElementsAre("42", "42", "427"));
}

TEST_F(HeadlessKeyProcedure, AProcedureThatTakesAKeyKeepsItFromTheBox)
{
    KeyProcedure old;
    old = replaceKeyProcedure(1017, [&](const KeyEvent& e) {
        // The text arrives one character at a time, so only the x is dropped from 1x2.
        if (e.text == "x") {
            return true;  // swallowed
        }
        return old(e);
    });
    EXPECT_TRUE(headless::typeText(1017, "1x2"));
    EXPECT_EQ(getText(1017, 510), "12");
    // The box's own procedure takes Enter and changes nothing.
    EXPECT_EQ(headless::pressEnter(1017), true);
    EXPECT_EQ(getText(1017, 510), "12");
}

TEST_F(HeadlessKeyProcedure, ReplacementsChainAndOnlyEditBoxesHaveOne)
{
    std::vector<std::string> order;
    KeyProcedure first;
    first = replaceKeyProcedure(1017, [&](const KeyEvent& e) {
        order.push_back("first");
        return first(e);
    });
    KeyProcedure second;
    second = replaceKeyProcedure(1017, [&](const KeyEvent& e) {
        order.push_back("second");
        return second(e);
    });
    EXPECT_TRUE(headless::typeText(1017, "é"));
    // Two entries and not four: the two bytes of "é" arrive as one key.
    EXPECT_THAT(order, ElementsAre("second", "first"));
    EXPECT_EQ(getText(1017, 510), "é");

    // An empty procedure comes back when the control is no edit box or does not exist.
    EXPECT_FALSE(replaceKeyProcedure(1001, [](const KeyEvent&) { return true; }));
    EXPECT_FALSE(replaceKeyProcedure(4711, [](const KeyEvent&) { return true; }));
}

TEST_F(HeadlessKeyProcedure, ADisabledBoxGetsNoKeys)
{
    int calls = 0;
    KeyProcedure old;
    old = replaceKeyProcedure(1017, [&](const KeyEvent& e) {
        ++calls;
        return old(e);
    });
    setEnabled(1017, false);
    EXPECT_FALSE(headless::typeText(1017, "5"));
    // No value means that the key was not delivered at all, unlike false from a procedure that did
    // not take it.
    EXPECT_EQ(headless::pressEnter(1017), std::nullopt);
    EXPECT_EQ(calls, 0);
}

}  // namespace
