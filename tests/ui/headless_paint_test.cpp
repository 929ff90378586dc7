/*
 * Checks drawing in the headless UI, first on a RecordingCanvas alone and then through a window's
 * paint and control colour messages. Drawing calls become PaintOp entries that carry the text
 * state in force at that moment, so a test can inspect a picture without a screen. In the window
 * tests, invalidate only marks areas; the handler draws later, when the queue is pumped and the
 * window is shown. The colour tests fix the byte order on which the hexadecimal colours in the
 * other tests depend.
 */
#include "foundation/exceptions.h"
#include "headless_fixture.h"

#include <gmock/gmock.h>

#include <array>
#include <thread>

using namespace ui;

namespace {

using HeadlessPaint = ztest::HeadlessUiTest;
using headless::PaintOp;

// Red sits in the low byte and blue in the high one: 0x99 + (0xCC << 8) + (0xFF << 16) gives
// 0xFFCC99. The value 0x32CD32 has equal red and blue and would not reveal swapped bytes, so
// 0xFFCC99 is taken apart as well.
TEST(Colours, AreStoredAsBlueGreenRed)
{
    EXPECT_EQ(rgb(0x99, 0xCC, 0xFF), 0xFFCC99u);  // the light blue of the settings area
    EXPECT_EQ(rgb(0xFF, 0, 0), 0x0000FFu);        // red
    EXPECT_EQ(redOf(0x32CD32), 0x32);
    EXPECT_EQ(greenOf(0x32CD32), 0xCD);
    EXPECT_EQ(blueOf(0xFFCC99), 0xFF);
    EXPECT_EQ(redOf(0xFFCC99), 0x99);
}

// Four operations are expected from eight calls: the one-point line draws nothing and the three
// setters only change state. The first text must still show the defaults after the setters have
// run, which proves that an operation keeps its own copy of the state.
TEST(RecordingCanvas, RecordsOperationsWithTheStateTheyWereDrawnWith)
{
    headless::RecordingCanvas canvas;
    canvas.fillRect(Rect{0, 448, 880, 476}, 0x32CD32);
    const std::array<Point, 2> line{Point{0, 28}, Point{880, 28}};
    canvas.polyline(line, 0xFFFFFF);
    canvas.polyline(std::span(line).first(1), 0xFFFFFF);  // one point draws nothing
    canvas.text(1, 2, "default");
    canvas.setTextColour(0x00FFFF);
    canvas.setBackgroundMode(BackgroundMode::transparent);
    canvas.setFontSize(13);
    canvas.text(3, 455, "Zürich");

    const auto& ops = canvas.operations();
    ASSERT_EQ(ops.size(), 4u);
    EXPECT_EQ(ops[0].kind, PaintOp::Kind::fillRect);
    EXPECT_EQ(ops[0].rect.bottom, 476);
    EXPECT_EQ(ops[0].colour, 0x32CD32u);
    EXPECT_EQ(ops[1].kind, PaintOp::Kind::polyline);
    EXPECT_EQ(ops[1].points.size(), 2u);
    EXPECT_EQ(ops[1].points[1].x, 880);
    // A new canvas draws black text on opaque white, like a fresh device context.
    EXPECT_EQ(ops[2].colour, 0u);
    EXPECT_EQ(ops[2].backgroundMode, BackgroundMode::opaque);
    EXPECT_EQ(ops[2].backgroundColour, 0xFFFFFFu);
    EXPECT_EQ(ops[2].fontSize, 0);
    EXPECT_EQ(ops[3].text, "Zürich");
    EXPECT_EQ(ops[3].at.x, 3);
    EXPECT_EQ(ops[3].at.y, 455);
    EXPECT_EQ(ops[3].colour, 0x00FFFFu);
    EXPECT_EQ(ops[3].backgroundMode, BackgroundMode::transparent);
    EXPECT_EQ(ops[3].fontSize, 13);
}

TEST(RecordingCanvas, InvalidUtf8TextRaisesTheConversionErrorAndDrawsNothing)
{
    headless::RecordingCanvas canvas;
    // Three kinds of bad input: a lead byte without its continuation, a stray continuation byte
    // after good text, and an encoded surrogate (U+D800). In the second case the good "ok" must
    // not be drawn either.
    for (const std::string bad : {"\xC3", "ok\x80", "\xED\xA0\x80"}) {
        try {
            canvas.text(5, 35, bad);
            ADD_FAILURE() << "accepted";
        } catch (const win32::Utf8ConversionException& e) {
            EXPECT_STREQ(e.what(), "Invalid UTF-8 sequence found in input string.");
            // 1113 is the Windows code ERROR_NO_UNICODE_TRANSLATION.
            EXPECT_EQ(e.errorCode, 1113);
            EXPECT_EQ(e.conversion, win32::Utf8ConversionException::fromUtf8);
        }
    }
    EXPECT_TRUE(canvas.operations().empty());
}

TEST_F(HeadlessPaint, InvalidatedAreasCoalesceIntoOnePaintOfAShownWindow)
{
    onMessage = [](const Message& m) -> std::int64_t {
        if (m.id == MessageId::paint) {
            m.canvas->fillRect(Rect{0, 0, 880, 28}, 0);
            m.canvas->setTextColour(0x32CD32);
            m.canvas->text(390, 7, "Zavik");
        }
        return 0;
    };
    ASSERT_TRUE(createWindow());
    // Invalidating a hidden window paints nothing, yet the area is remembered and still counts in
    // the list checked further down.
    invalidate(Rect{0, 448, 880, 476});
    EXPECT_EQ(headless::pumpMessages(), 0u);
    EXPECT_EQ(headless::paintCount(), 0) << "a hidden window is not painted";

    showMainWindow();
    std::jthread other([] {
        invalidate(Rect{0, 28, 880, 112});
        invalidate(Rect{0, 448, 880, 476});
    });
    // Waits for both calls from the other thread, so the counts below do not depend on timing.
    other.join();
    // The test itself invalidates three times; the fourth area comes from creating or showing the
    // window.
    EXPECT_EQ(headless::invalidatedAreas().size(), 4u);
    EXPECT_TRUE(headless::paintPending());
    headless::pumpMessages();
    EXPECT_EQ(headless::paintCount(), 1);
    EXPECT_FALSE(headless::paintPending());
    // A second pump with nothing newly invalidated must not paint again.
    headless::pumpMessages();
    EXPECT_EQ(headless::paintCount(), 1);

    const auto ops = headless::lastPaint();
    // The handler makes three calls but only the rectangle and the text are operations; the colour
    // shows up as part of the text.
    ASSERT_EQ(ops.size(), 2u);
    const PaintOp* name = headless::findText(ops, "Zavik");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->colour, 0x32CD32u);
    EXPECT_EQ(headless::texts(ops).size(), 1u);
    // This paints at once although nothing is pending, and it counts as a paint.
    EXPECT_EQ(headless::paint().size(), 2u);
    EXPECT_EQ(headless::paintCount(), 2);
}

// Showing the window would lead to a paint at the next pump, but a waiting quit comes first. The
// pump leaves the quit in place, so runMessageLoop still finds it and returns its code, 0.
TEST_F(HeadlessPaint, QuitPendingHoldsThePaintBack)
{
    ASSERT_TRUE(createWindow());
    showMainWindow();
    postQuit(0);
    headless::pumpMessages();
    EXPECT_EQ(headless::paintCount(), 0);
    EXPECT_EQ(runMessageLoop(), 0);
}

// The handler answers the two colour messages by setting the background on the supplied canvas and
// returning 1. The check box and the edit box then report that colour. The push button reports
// none under the same handler, and without a handler the edit box has none either.
TEST_F(HeadlessPaint, ControlsAskTheWindowForTheirBackground)
{
    onMessage = [](const Message& m) -> std::int64_t {
        if (m.id == MessageId::ctlColorEdit || m.id == MessageId::ctlColorStatic) {
            m.canvas->setBackgroundMode(BackgroundMode::opaque);
            m.canvas->setBackgroundColour(0xFFCC99);
            return 1;
        }
        return 0;
    };
    ASSERT_TRUE(createWindow());
    ASSERT_TRUE(createControl(ControlKind::checkBox, 1001, "", 5, 30, 12, 12, true));
    ASSERT_TRUE(createControl(ControlKind::editBox, 1017, "", 217, 200, 34, 16, false));
    ASSERT_TRUE(createControl(ControlKind::pushButton, 1028, "Unblock", 323, 308, 70, 20, false));
    EXPECT_EQ(headless::controlBackground(1001), 0xFFCC99u);
    EXPECT_EQ(headless::controlBackground(1017), 0xFFCC99u);
    EXPECT_EQ(headless::controlBackground(1028), std::nullopt);
    onMessage = nullptr;
    EXPECT_EQ(headless::controlBackground(1017), std::nullopt);
}

}  // namespace
