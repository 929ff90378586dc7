/*
 * Checks the window and message rules of the headless UI: when messages reach the onMessage
 * handler, in what order, and what remains after a window fails or is destroyed. A test makes the
 * ui calls, plays the user or system through the headless functions, then compares the fixture's
 * messages() or what its own handler noted. Posted messages wait in a queue until pumpMessages or
 * runMessageLoop serves them, while create, close and destroy arrive without a pump. Posting needs
 * a window, so a test creates one before it expects a post to succeed.
 */
#include "headless_fixture.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <thread>

using namespace ui;
using ::testing::ElementsAre;

namespace {
using HeadlessMessages = ztest::HeadlessUiTest;

// The handler makes a control while create is being handled, so the window must already accept
// controls before createWindow returns. The starting rectangle 400, 20, 1280, 496 is 880 wide and
// 476 high. Moving keeps that size, which is why the bottom edge becomes 7 + 476 = 483.
TEST_F(HeadlessMessages, CreateIsSentBeforeCreationReturnsAndTheWindowIsRecorded)
{
    bool controlMadeDuringCreate = false;
    onMessage = [&](const Message& m) -> std::int64_t {
        if (m.id == MessageId::create) {
            controlMadeDuringCreate = createControl(ControlKind::checkBox, 1001, "", 5, 30, 12, 12, true);
        }
        return 0;
    };
    ASSERT_TRUE(createWindow());
    EXPECT_TRUE(controlMadeDuringCreate);
    EXPECT_THAT(messageIds(), ElementsAre(MessageId::create));

    const auto w = headless::window();
    EXPECT_TRUE(w.exists);
    EXPECT_FALSE(w.shown);
    EXPECT_EQ(w.title, "Zavik");
    const Rect r = windowRect();
    EXPECT_EQ((std::vector{r.left, r.top, r.right, r.bottom}), (std::vector{400, 20, 1280, 496}));

    moveWindow(-5, 7);
    EXPECT_EQ(windowRect().left, -5);
    EXPECT_EQ(windowRect().bottom, 7 + 476);
    setTopmost(true);
    EXPECT_TRUE(headless::window().topmost);
    // One window only.
    EXPECT_FALSE(createWindow());
}

// Covers two ways to fail. A refused creation sends no message at all, while a handler that
// answers create with -1 has seen the message and then vetoes the window. The last creation
// succeeds, so the refusal counts once only and neither failure leaves a window behind to block
// the next.
TEST_F(HeadlessMessages, RefusedOrFailedCreationLeavesNoWindow)
{
    headless::failNextWindowCreation();
    EXPECT_FALSE(createWindow());
    EXPECT_TRUE(messages().empty());
    EXPECT_FALSE(headless::window().exists);

    onMessage = [](const Message& m) -> std::int64_t { return m.id == MessageId::create ? -1 : 0; };
    EXPECT_FALSE(createWindow());
    EXPECT_FALSE(headless::window().exists);
    EXPECT_FALSE(postMessage(MessageId::app1));

    onMessage = nullptr;
    EXPECT_TRUE(createWindow());
}

TEST_F(HeadlessMessages, PostedMessagesWaitForThePumpAndKeepTheirOrder)
{
    EXPECT_FALSE(postMessage(MessageId::app1)) << "no window yet";
    ASSERT_TRUE(createWindow());
    // The handler is set after the window exists, so create does not appear in this list.
    std::vector<std::string> order;
    onMessage = [&](const Message& m) -> std::int64_t {
        order.push_back(fmt::format("{:#x}/{}/{}", static_cast<std::uint32_t>(m.id), m.wParam, m.lParam));
        return 0;
    };
    EXPECT_TRUE(postMessage(MessageId::app1));
    // An action shares the queue with the messages: it counts towards queuedMessages and runs
    // between the two posts around it.
    headless::postAction([&] { order.push_back("action"); });
    EXPECT_TRUE(postMessage(MessageId::app2, 7, -3));
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(headless::queuedMessages(), 3u);

    EXPECT_EQ(headless::pumpMessages(), 3u);
    // The omitted wParam and lParam arrive as 0, and the negative lParam keeps its sign.
    EXPECT_THAT(order, ElementsAre("0x8001/0/0", "action", "0x8002/7/-3"));
    EXPECT_EQ(headless::pumpMessages(), 0u);
}

TEST_F(HeadlessMessages, LoopServesOtherThreadsAndEndsOnQuitAfterTheQueuedMessages)
{
    ASSERT_TRUE(createWindow());
    // This vector has no lock. The test relies on runMessageLoop calling the handler on this
    // thread, with the poster thread doing nothing but posting.
    std::vector<std::uint64_t> seen;
    onMessage = [&](const Message& m) -> std::int64_t {
        if (m.id == MessageId::app1) {
            seen.push_back(m.wParam);
        }
        if (m.id == MessageId::app2) {
            // Final close: messages posted before it are served first, later ones are not.
            postQuit(3);
        }
        return 0;
    };
    // The numbers 1 to 50 show both loss and reordering: seen[i] must be i + 1. The app2 post
    // comes last, so the handler asks to quit only after all 50 have been served.
    std::jthread poster([] {
        for (std::uint64_t i = 1; i <= 50; ++i) {
            postMessage(MessageId::app1, i);
        }
        postMessage(MessageId::app2);
    });
    EXPECT_EQ(runMessageLoop(), 3);
    poster.join();
    ASSERT_EQ(seen.size(), 50u);
    for (std::uint64_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i], i + 1);
    }
    EXPECT_EQ(headless::quitCode(), 3);
}

TEST_F(HeadlessMessages, CloseBoxOnlySendsCloseAndDestroyDropsTheWindowsMessages)
{
    ASSERT_TRUE(createWindow());
    EXPECT_TRUE(headless::clickCloseBox());
    EXPECT_TRUE(headless::window().exists) << "closing is the program's decision";
    ASSERT_TRUE(createControl(ControlKind::editBox, 1017, "", 217, 200, 34, 16, false));
    // One message and one action are waiting when the window goes. The message belongs to the
    // window and is dropped with it, while the action survives, so the later pump reports 1 and
    // messages() stays at 3.
    postMessage(MessageId::app1);
    int actions = 0;
    headless::postAction([&] { ++actions; });

    destroyMainWindow();
    EXPECT_THAT(messageIds(), ElementsAre(MessageId::create, MessageId::close, MessageId::destroy));
    EXPECT_FALSE(headless::window().exists);
    EXPECT_FALSE(controlExists(1017));
    EXPECT_EQ(headless::pumpMessages(), 1u);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(messages().size(), 3u);
    EXPECT_FALSE(headless::clickCloseBox());
}

TEST_F(HeadlessMessages, EveryCallIsRecorded)
{
    ASSERT_TRUE(createWindow());
    ASSERT_TRUE(createControl(ControlKind::checkBox, 1001, "", 5, 30, 12, 12, true));
    // Forgets the calls made while setting up, so the expected list starts at showMainWindow.
    headless::clearCalls();
    showMainWindow();
    postMessage(MessageId::app1);
    invalidate(Rect{0, 448, 880, 476});
    setChecked(1001, true);
    (void)isChecked(1001);
    setEnabled(1001, false);
    setText(1001, "x");
    (void)getText(1001, 510);
    setTopmost(false);
    postQuit(0);
    using headless::Call;
    // An entry holds the call's name, the control id (0 for calls on the window) and the arguments
    // as text separated by spaces. Reads such as isChecked and getText are recorded too. The match
    // is exact in order and number, so an additional recorded call in this stretch breaks the
    // test.
    EXPECT_THAT(headless::calls(),
                ElementsAre(Call{"showMainWindow", 0, ""}, Call{"postMessage", 0, "0x8001 0 0"},
                            Call{"invalidate", 0, "0 448 880 476"}, Call{"setChecked", 1001, "true"},
                            Call{"isChecked", 1001, ""}, Call{"setEnabled", 1001, "false"},
                            Call{"setText", 1001, "x"}, Call{"getText", 1001, "510"},
                            Call{"setTopmost", 0, "false"}, Call{"postQuit", 0, "0"}));
    EXPECT_EQ(headless::callsNamed("setChecked").size(), 1u);
}

}  // namespace
