// The real window under X: a click on the check box sends exactly one command,
// typed text and Enter reach the edit box's key procedure, Escape and the
// close box only ask the program, and a screenshot shows what a user sees.

#include "platform/ui/ui.h"
#include "support/test_env.h"
#include "x_screen.h"

#include <X11/Xlib.h>
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace ui;
using ::testing::ElementsAre;
namespace fs = std::filesystem;

namespace {

// The window is created at this size, and the tests compare it with what windowRect, the
// screenshot and xwininfo report, so the bands in paint must end at the same 880 and 476.
constexpr int clientWidth = 880;
constexpr int clientHeight = 476;
constexpr ControlId checkBoxId = 1001;
constexpr ControlId pathBoxId = 1002;
constexpr ControlId rangeBoxId = 1017;
constexpr ControlId buttonId = 1028;
// Colours are 0x00BBGGRR: 0x00FFFF has red FF, green FF and blue 00, hence yellow, and 0xFFCC99
// has blue FF, green CC and red 99.
constexpr Colour lime = 0x32CD32;
constexpr Colour yellow = 0x00FFFF;
constexpr Colour lightBlue = 0xFFCC99;
// How long the X server may take to answer, in milliseconds.
constexpr int xDeadlineMs = 10000;
// How long a second, unwanted command gets to show up, in milliseconds.
constexpr int settleMs = 500;

using ztest::x::Picture;
using ztest::x::Shell;

bool lf_waitFor(const std::function<bool()>& condition, int deadlineMs = xDeadlineMs)
{
    return ztest::x::waitFor(condition, deadlineMs);
}

// Whether any pixel of the rows top..bottom and columns left..right (exclusive) has the colour.
bool lf_anyInRows(const Picture& p, int top, int bottom, int left, int right, Colour colour)
{
    return p.any(Rect{left, top, right, bottom}, [colour](Colour c) { return c == colour; });
}

// The test's own thread runs the message loop while a script on a second thread plays the user.
// The window procedure records what arrives in the members below, and the script polls them: the
// vectors and the status text under the mutex, the counters as atomics.
class MainWindowDisplay : public ::testing::Test {
protected:
    // A skip here keeps the test body from running, but TearDown still runs, so destroyMainWindow
    // is also called when no window was ever created.
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no X display (tools/test.sh starts Xvfb)";
        }
    }

    void TearDown() override { destroyMainWindow(); }

    // The window of the program's size with a check box, two edit boxes and a button.
    void openWindow()
    {
        ASSERT_TRUE(createMainWindow(title, 400, 20, clientWidth, clientHeight,
                                     [this](const Message& m) { return procedure(m); }));
        // The edit box is made while the create message is handled, so its key procedure can only
        // be replaced after createMainWindow. Enter is recorded and consumed by returning true;
        // other keys go on to the procedure that was there before, without which typed digits
        // would not reach the box.
        replacedKeyProcedure = replaceKeyProcedure(rangeBoxId, [this](const KeyEvent& e) {
            if (e.key == Key::enter) {
                const std::lock_guard lock(mutex);
                entered.push_back(getText(e.control, 510));
                return true;
            }
            return replacedKeyProcedure(e);
        });
        ASSERT_TRUE(replacedKeyProcedure);
        showMainWindow();
    }

    std::int64_t procedure(const Message& m)
    {
        switch (m.id) {
        case MessageId::create:
            createControl(ControlKind::checkBox, checkBoxId, "", 5, 142, 12, 12, true);
            createControl(ControlKind::editBox, pathBoxId, "", 111, 114, 1200, 16, false);
            createControl(ControlKind::editBox, rangeBoxId, "", 217, 170, 34, 16, true);
            createControl(ControlKind::pushButton, buttonId, "Unblock", 323, 308, 70, 20, true);
            return 0;
        case MessageId::paint:
            paint(*m.canvas);
            return 0;
        case MessageId::command: {
            const std::lock_guard lock(mutex);
            commands.push_back(static_cast<ControlId>(m.wParam));
            // The mark changes only here, not in the widget. A click that sent two commands would
            // therefore record 1001 twice and flip the mark back to unchecked, and the test looks
            // at both.
            if (m.wParam == checkBoxId) {
                setChecked(checkBoxId, !isChecked(checkBoxId));
            }
            return 0;
        }
        // Closing is only counted. The message does not go on to the default procedure, so the
        // window stays open and the test can go on using it.
        case MessageId::close:
            ++closes;
            return 0;
        case MessageId::ctlColorEdit:
        case MessageId::ctlColorStatic:
            m.canvas->setBackgroundMode(BackgroundMode::opaque);
            m.canvas->setBackgroundColour(lightBlue);
            return 1;
        case MessageId::app1:
            ++app1s;
            return 0;
        // Ends the message loop with code 0, the value runWith expects.
        case MessageId::app2:
            postQuit(0);
            return 0;
        default:
            return defaultWindowProcedure(m);
        }
    }

    void paint(Canvas& c)
    {
        // The five bands meet without gaps at rows 28, 112, 392 and 448. They come first because
        // the lines and texts are drawn on top of them; a later fill would wipe those out.
        c.fillRect(Rect{0, 0, 880, 28}, 0);
        c.fillRect(Rect{0, 28, 880, 112}, 0);
        c.fillRect(Rect{0, 112, 880, 392}, lightBlue);
        c.fillRect(Rect{0, 392, 880, 448}, 0);
        c.fillRect(Rect{0, 448, 880, 476}, lime);
        const Point white[][2] = {{{0, 28}, {880, 28}}, {{0, 113}, {880, 113}}, {{0, 449}, {880, 449}},
                                  {{0, 392}, {880, 392}}};
        for (const auto& line : white) {
            c.polyline(line, 0xFFFFFF);
        }
        const Point black[][2] = {{{0, 140}, {880, 140}}, {{0, 168}, {642, 168}}, {{0, 196}, {642, 196}},
                                  {{642, 140}, {642, 308}}, {{0, 308}, {880, 308}}};
        for (const auto& line : black) {
            c.polyline(line, 0);
        }
        c.setBackgroundMode(BackgroundMode::transparent);
        c.setTextColour(lime);
        c.text(3, 7, "Version 10.4.3");
        c.text(390, 7, "Zavik");
        c.fillRect(Rect{397, 30, 425, 112}, 0x0000FF);
        c.fillRect(Rect{425, 30, 453, 112}, 0);
        c.setTextColour(0);
        c.text(398, 63, "Sim");
        c.text(25, 114, "Install path:");
        c.text(25, 140, "Scan for liveries");
        c.text(5, 168, "Traffic injection");
        c.text(167, 168, "radius:");
        c.text(260, 168, "nm,  or");
        c.text(253, 196, "Optional:");
        c.text(5, 308, "Callsigns");
        c.setTextColour(yellow);
        std::string status;
        {
            // The text is copied under the lock and drawn after it is released. The script changes
            // statusText from its own thread, so reading it unlocked would be a data race.
            const std::lock_guard lock(mutex);
            status = statusText;
        }
        c.text(3, 455, status);
    }

    // Runs the message loop here while `script` drives the X server from another thread.
    void runWith(const std::function<void()>& script)
    {
        // The quit message is posted after the script returns, whichever way it returns. An early
        // return or a failed ASSERT inside the script leaves only the script, so the loop still
        // ends. The jthread joins when this function is left, so results the script wrote by
        // reference can be read afterwards.
        std::jthread driver([&] {
            script();
            postMessage(MessageId::app2);
        });
        EXPECT_EQ(runMessageLoop(), 0);
    }

    std::string windowId()
    {
        // The name is a pattern anchored at both ends: without the $, the title of process 123
        // would also match a window of process 1234. The loop below strips the line end so that
        // the id can be put into further commands.
        const Shell s =
            ztest::x::run(fmt::format("xdotool search --sync --onlyvisible --name '^{}$' 2>/dev/null | head -n 1", title));
        std::string id = s.stdoutText;
        while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) {
            id.pop_back();
        }
        return id;
    }

    std::vector<ControlId> commandsSeen()
    {
        // Returns a copy, because the GUI thread may append to the vector while the script looks
        // at it.
        const std::lock_guard lock(mutex);
        return commands;
    }

    std::vector<std::string> enteredSeen()
    {
        const std::lock_guard lock(mutex);
        return entered;
    }

    // Unique, so the search finds this process's window even on a shared display.
    const std::string title = fmt::format("Zavik {}", getpid());
    KeyProcedure replacedKeyProcedure;
    std::mutex mutex;
    std::vector<ControlId> commands;
    std::vector<std::string> entered;
    std::string statusText = "Click, type, Enter";
    std::atomic<int> closes{0};
    std::atomic<int> app1s{0};
};

TEST_F(MainWindowDisplay, ClickTypeEnterAndScreenshot)
{
    openWindow();
    const Rect r = windowRect();
    EXPECT_EQ(r.right - r.left, clientWidth);
    EXPECT_EQ(r.bottom - r.top, clientHeight);

    std::string wid;
    // These results live outside the script and keep their defaults when it gives up early, so the
    // checks after runWith then fail.
    bool screenshotTaken = false;
    Picture picture;
    const fs::path artefacts = fs::path(ZAVIK_BIN_DIR).parent_path() / "artefacts";
    const fs::path shot = artefacts / "main_window.png";
    runWith([&] {
        wid = windowId();
        if (wid.empty()) {
            return;
        }
        // One real click in the middle of the check box.
        ztest::x::run(fmt::format("xdotool mousemove --window {} 11 148 click 1", wid));
        if (!lf_waitFor([&] { return !commandsSeen().empty(); })) {
            return;
        }
        // Waiting for the first command proves only that one came. The pause gives an unwanted
        // second one time to be recorded before the test moves on.
        std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));

        // Type a value and Enter, then Enter again on the unchanged value (keypad Enter).
        ztest::x::run(fmt::format("xdotool mousemove --window {} 234 178 click 1", wid));
        // The click before this landed at (234, 178), inside the range box, which spans 217 to 251
        // across and 170 to 186 down, so the digits go there.
        ztest::x::run("xdotool type --delay 30 42");
        ztest::x::run("xdotool key Return");
        // Each Enter is awaited before the next is sent, so the two entries can be told apart from
        // one key arriving late.
        if (!lf_waitFor([&] { return enteredSeen().size() >= 1; })) {
            return;
        }
        ztest::x::run("xdotool key KP_Enter");
        if (!lf_waitFor([&] { return enteredSeen().size() >= 2; })) {
            return;
        }

        // Changes from this thread reach the widgets without waiting for the GUI
        // thread, even while holding a lock the painter takes (as the status line does).
        {
            const std::lock_guard lock(mutex);
            statusText = "The new LATERAL_RANGE is 42";
            invalidate(Rect{0, 448, 880, 476});
            setText(pathBoxId, "/home/pilot/sim/Community");
            setEnabled(buttonId, false);
        }
        // Time for the window to repaint with the new status, path and disabled button before the
        // screenshot is taken.
        std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));

        fs::create_directories(artefacts);
        const Shell ppm = ztest::x::run(fmt::format("xwd -silent -id {} | xwdtopnm 2>/dev/null", wid));
        picture = ztest::x::readPpm(ppm.stdoutText);
        const Shell png = ztest::x::run(fmt::format("xwd -silent -id {} | xwdtopnm 2>/dev/null | pnmtopng > '{}'", wid,
                                             shot.string()));
        // A pipeline's exit code is that of its last command, here pnmtopng, so the size of the
        // file is checked below as well.
        screenshotTaken = png.exitCode == 0;
    });

    ASSERT_FALSE(wid.empty()) << "the window never showed";
    EXPECT_THAT(commandsSeen(), ElementsAre(checkBoxId)) << "exactly one command for one click";
    EXPECT_TRUE(isChecked(checkBoxId)) << "the mark changed once";
    EXPECT_THAT(enteredSeen(), ElementsAre("42", "42"));
    EXPECT_EQ(getText(rangeBoxId, 510), "42");
    EXPECT_TRUE(screenshotTaken);
    ASSERT_TRUE(fs::exists(shot));
    EXPECT_GT(fs::file_size(shot), 1000u);

    // What the user sees: colours given as 0x00BBGGRR, lines without their end
    // point, and text hanging below its top-left corner.
    ASSERT_EQ(picture.width, clientWidth);
    ASSERT_EQ(picture.height, clientHeight);
    EXPECT_EQ(picture.at(700, 250), lightBlue);
    EXPECT_EQ(picture.at(800, 470), lime);
    EXPECT_EQ(picture.at(410, 40), 0x0000FFu) << "red";
    EXPECT_EQ(picture.at(439, 40), 0u);
    EXPECT_EQ(picture.at(879, 28), 0xFFFFFFu);
    EXPECT_EQ(picture.at(641, 196), 0u);
    // The horizontal line runs from x 0 to 642, so its last pixel is 641. Column 642 is black
    // anyway from the vertical line, which is why the pixel looked at is 643.
    EXPECT_EQ(picture.at(643, 196), lightBlue) << "the line's end point is left out";
    EXPECT_TRUE(lf_anyInRows(picture, 455, 471, 3, 300, yellow)) << "status text below its top";
    EXPECT_FALSE(lf_anyInRows(picture, 450, 455, 0, 880, yellow)) << "nothing above the text's top";
    // The check box covers columns 5 to 16 and rows 142 to 153. The search keeps to columns 7 to
    // 15 and rows 145 to 151, so that a dark border is not taken for the mark.
    EXPECT_TRUE(lf_anyInRows(picture, 145, 152, 7, 16, 0u)) << "the check mark";
}

TEST_F(MainWindowDisplay, EscapeAndTheCloseBoxOnlyAskTheProgram)
{
    openWindow();
    std::string wid;
    bool stillMapped = false;
    bool posted = false;
    runWith([&] {
        wid = windowId();
        if (wid.empty()) {
            return;
        }
        // Escape goes out before the close box. If it asked to close too, the count would reach 2
        // after the pause, and the check for exactly 1 would fail.
        ztest::x::run(fmt::format("xdotool mousemove --window {} 600 250 key Escape", wid));
        ASSERT_TRUE(ztest::x::sendCloseBox(std::stoul(wid)));
        if (!lf_waitFor([&] { return closes.load() >= 1; })) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
        // The window is still there and still serves posted messages.
        posted = postMessage(MessageId::app1);
        // The result is not needed here: when the message never arrives, the check of app1s after
        // the loop fails.
        lf_waitFor([&] { return app1s.load() >= 1; });
        stillMapped = ztest::x::run(fmt::format("xwininfo -id {} | grep -q IsViewable", wid)).exitCode == 0;
    });
    ASSERT_FALSE(wid.empty()) << "the window never showed";
    EXPECT_EQ(closes.load(), 1) << "Escape must not close, the close box asks once";
    EXPECT_TRUE(posted);
    EXPECT_EQ(app1s.load(), 1);
    EXPECT_TRUE(stillMapped);
}

}  // namespace

namespace {

// "Absolute upper-left X:  300" and its Y twin from xwininfo.
int lf_xwininfoField(const std::string& info, const std::string& field)
{
    // stoi skips the blanks after the field name, so "Absolute upper-left X:  300" gives 300. A
    // missing field gives -1, which matches no expected value, so empty xwininfo output fails a
    // check instead of throwing.
    const auto at = info.find(field);
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + field.size()));
}

TEST_F(MainWindowDisplay, AMoveFromAnotherThreadReachesTheWindowAndReadsBack)
{
    openWindow();
    std::string info;
    Rect seen;
    runWith([&] {
        const std::string wid = windowId();
        if (wid.empty()) {
            return;
        }
        moveWindow(300, 40);
        setTopmost(true);  // no window manager under Xvfb: must simply do no harm
        // The move is requested on this thread and may take effect later, so the X server is asked
        // until it reports the new place. The last output stays in info for the checks and their
        // messages.
        lf_waitFor([&] {
            info = ztest::x::run(fmt::format("xwininfo -id {}", wid)).stdoutText;
            return lf_xwininfoField(info, "Absolute upper-left X:") == 300;
        });
        seen = windowRect();
    });
    EXPECT_EQ(lf_xwininfoField(info, "Absolute upper-left X:"), 300) << info;
    EXPECT_EQ(lf_xwininfoField(info, "Absolute upper-left Y:"), 40) << info;
    EXPECT_EQ(lf_xwininfoField(info, "Width:"), clientWidth);
    EXPECT_EQ(lf_xwininfoField(info, "Height:"), clientHeight);
    // Right and bottom are exclusive: 300 + 880 gives 1180 and 40 + 476 gives 516.
    EXPECT_EQ((std::vector{seen.left, seen.top, seen.right, seen.bottom}),
              (std::vector{300, 40, 300 + clientWidth, 40 + clientHeight}));
}

}  // namespace
