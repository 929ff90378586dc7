#pragma once
// Test controls of the headless window layer. The window and its controls are
// records; every call of the layer is recorded; posted messages wait in a queue
// until the test pumps them (or runMessageLoop runs); painting goes to a
// recording canvas. The user's actions below run on the calling thread, which
// stands for the GUI thread.

#include "platform/ui/ui.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ui::headless {

struct WindowRecord {
    bool exists = false;
    std::string title;
    Rect rect;  // client area on the screen
    bool shown = false;
    bool topmost = false;
};

struct ControlRecord {
    ControlKind kind = ControlKind::checkBox;
    ControlId id = 0;
    std::string caption;
    Rect rect;
    bool enabled = true;
    bool checked = false;
    std::string text;
};

// One call of the layer: its function name, the control it names (0 for none)
// and its argument as text (see headless_calls.cpp for the forms).
struct Call {
    std::string name;
    ControlId control = 0;
    std::string value;
    bool operator==(const Call&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Call& call);

// Forgets the window, the controls, the queue, the calls and the paints.
void reset();

WindowRecord window();
// In creation order.
std::vector<ControlRecord> controls();
std::optional<ControlRecord> control(ControlId id);

std::vector<Call> calls();
std::vector<Call> callsNamed(std::string_view name);
void clearCalls();

// The next createMainWindow fails (no `create` is sent).
void failNextWindowCreation();
// createControl with this id fails until reset.
void failControlCreation(ControlId id);

// --- Messages ----------------------------------------------------------------

// Takes a watched close request first (watchCloseRequests: `close` to the
// procedure), then delivers the queued messages and actions in order (also
// those queued while delivering), then a pending paint when the window is
// shown and no quit is pending. Returns the number of messages and actions
// delivered.
std::size_t pumpMessages();
std::size_t queuedMessages();
// Queues a function that the pump (or runMessageLoop) runs in order with the messages.
void postAction(std::function<void()> action);
// The code of the last postQuit; empty when none came since reset.
std::optional<int> quitCode();
// Calls the window procedure at once, as a message sent by the system would.
std::int64_t sendMessage(MessageId id, std::uint64_t wParam = 0, std::int64_t lParam = 0);

// --- The user ----------------------------------------------------------------

// A click on a check box or push button: `command` with its id. False (and
// nothing sent) when the control is missing, disabled or an edit box.
bool click(ControlId id);
// The close box: sends `close`. False when no window exists.
bool clickCloseBox();
// Sends one key to an edit box's key procedure; the result says whether the
// procedure took it, empty when the box is missing or disabled.
std::optional<bool> pressKey(ControlId id, Key key, std::string_view text = {});
std::optional<bool> pressEnter(ControlId id);
// Types the text one character at a time (each a key `other` with that
// character); replace first empties the box, as selecting all would. False
// when the box is missing or disabled.
bool typeText(ControlId id, std::string_view utf8, bool replace = true);

// --- Painting ------------------------------------------------------------------

struct PaintOp {
    enum class Kind { fillRect, polyline, text };
    Kind kind = Kind::fillRect;
    Colour colour = 0;  // brush, pen or text colour
    Rect rect;          // fillRect
    std::vector<Point> points;  // polyline
    Point at;                   // text: top-left corner
    std::string text;
    // The canvas state a text was drawn with.
    BackgroundMode backgroundMode = BackgroundMode::opaque;
    Colour backgroundColour = 0;
    int fontSize = 0;
};
std::ostream& operator<<(std::ostream& out, const PaintOp& op);

// The headless canvas has no font. At the default font size it measures a
// text as glyphWidthPx for every character (code point) but a digit, and
// digitWidthPx for a digit; another size scales that from the default's
// pixels. Those are the real window font's digit width and about its widest
// average over the window's texts (6.3 to 7 pixels a character).
inline constexpr int glyphWidthPx = 7;
inline constexpr int digitWidthPx = 8;
inline constexpr int defaultFontPixels = 13;
// The width the headless canvas gives the text (valid UTF-8) at that font size (0: the default).
int textWidth(std::string_view utf8, int fontSize = 0);

// A canvas that records what is drawn on it; tests may hand one to painting code directly.
class RecordingCanvas : public Canvas {
public:
    RecordingCanvas();
    ~RecordingCanvas() override;

    const std::vector<PaintOp>& operations() const;
    Colour textColour() const;
    BackgroundMode backgroundMode() const;
    Colour backgroundColour() const;
    int fontSize() const;
};

// The areas invalidated since the last paint; a paint is pending while it is not empty.
std::vector<Rect> invalidatedAreas();
bool paintPending();
// Called on the painting thread with what each paint drew, after it was
// drawn (nullptr: none). reset() removes it.
void setPaintObserver(std::function<void(const std::vector<PaintOp>&)> observer);
// Sends `paint` now (shown or not) and returns what was drawn.
std::vector<PaintOp> paint();
std::vector<PaintOp> lastPaint();
int paintCount();
// Sends the colour message of a control (ctlColorEdit for an edit box,
// ctlColorStatic for a check box) and returns the background it asks for:
// empty when the procedure left it to the system (result 0) or for a button.
std::optional<Colour> controlBackground(ControlId id);

// The first text operation showing exactly this text, or nullptr.
const PaintOp* findText(std::span<const PaintOp> ops, std::string_view text);
// All text operations, in drawing order.
std::vector<PaintOp> texts(std::span<const PaintOp> ops);

}  // namespace ui::headless
