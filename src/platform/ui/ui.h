#pragma once
// The window layer: one main window with a window procedure, child controls by
// numeric id, and a paint canvas. Two back ends implement it, chosen at link
// time: FLTK (src/platform/ui/fltk/) for the program and a headless recorder
// (src/platform/ui/headless/) for tests.
//
// Threads: the window procedure, the key procedures and painting run on the GUI
// thread (the one running runMessageLoop). Every other call here may come from
// any thread and never waits for the GUI thread: control state lives in the
// layer's own record (answered at once) and changes reach the widgets later.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace ui {

// Colours are 0x00BBGGRR.
using Colour = std::uint32_t;
constexpr Colour rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return static_cast<Colour>(r) | (static_cast<Colour>(g) << 8) | (static_cast<Colour>(b) << 16);
}
constexpr std::uint8_t redOf(Colour c) { return static_cast<std::uint8_t>(c & 0xFF); }
constexpr std::uint8_t greenOf(Colour c) { return static_cast<std::uint8_t>((c >> 8) & 0xFF); }
constexpr std::uint8_t blueOf(Colour c) { return static_cast<std::uint8_t>((c >> 16) & 0xFF); }

struct Point {
    int x = 0;
    int y = 0;
};

// Right and bottom are exclusive.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

class Canvas;

enum class MessageId : std::uint32_t {
    create = 0x0001,
    destroy = 0x0002,
    paint = 0x000F,
    close = 0x0010,
    command = 0x0111,
    // Sent before a control is drawn (edit box / check box), wParam its id and
    // canvas a control canvas: a non-zero result makes the background colour
    // set on that canvas the control's background.
    ctlColorEdit = 0x0133,
    ctlColorStatic = 0x0138,
    app1 = 0x8001,  // posted: start the start-up thread
    app2 = 0x8002,  // posted: final close
};

struct Message {
    MessageId id{};
    std::uint64_t wParam = 0;  // command: the control id
    std::int64_t lParam = 0;
    Canvas* canvas = nullptr;  // paint: where to paint, valid during the call only
};

// Returns the message result; unhandled messages return defaultWindowProcedure's result.
using WindowProcedure = std::function<std::int64_t(const Message&)>;
std::int64_t defaultWindowProcedure(const Message& message);

// --- The main window -------------------------------------------------------

// Creates the main window; its procedure gets `create` before this returns
// (a result of -1 refuses the creation). width and height are the client
// area's; the size is fixed. False when it could not be created.
bool createMainWindow(std::string_view title, int x, int y, int width, int height, WindowProcedure procedure);
void showMainWindow();
// Sends `destroy` to the procedure, then removes the window and its controls
// (GUI thread). The close box never does this by itself.
void destroyMainWindow();
// Runs until postQuit; returns the quit code.
int runMessageLoop();
// Ends the message loop (from the GUI thread).
void postQuit(int code);
// Queues a message for the window procedure, in order, from any thread; false when no window exists.
bool postMessage(MessageId id, std::uint64_t wParam = 0, std::int64_t lParam = 0);
// Asks for a repaint of an area; returns at once, repaints coalesce.
void invalidate(const Rect& area);
// The window's position and size on the screen (client area); moveWindow takes
// the same left and top, so a stored position comes back where it was.
Rect windowRect();
void moveWindow(int x, int y);
void setTopmost(bool topmost);

// Close requests from outside the window (the stop requests of
// platform/os/stop_signals.h): whenever fd becomes readable the GUI thread
// calls take, and when it took any request the window procedure gets `close`,
// exactly as from the close box. GUI thread; a negative fd stops the watch.
void watchCloseRequests(int fd, std::function<int()> take);

// --- Child controls ---------------------------------------------------------

using ControlId = int;

enum class ControlKind { checkBox, pushButton, editBox };

// Creates a child control. A check box does not toggle itself: a click only
// sends `command` with its id, and the program sets the mark. A push button
// sends `command` on a click. An edit box sends nothing; its key procedure sees
// the keys. False when it could not be created.
bool createControl(ControlKind kind, ControlId id, std::string_view caption, int x, int y, int width, int height,
                   bool enabled);
bool controlExists(ControlId id);

void setChecked(ControlId id, bool checked);
bool isChecked(ControlId id);
void setEnabled(ControlId id, bool enabled);
bool isEnabled(ControlId id);
// UTF-8 text of a control. Invalid UTF-8 raises win32::Utf8ConversionException
// and leaves the text as it was.
void setText(ControlId id, std::string_view utf8);
// The text cut to at most maxUtf16Units UTF-16 units (a whole character is never
// split). A box holding invalid UTF-8 raises win32::Utf8ConversionException.
std::string getText(ControlId id, std::size_t maxUtf16Units);

// Keys reaching an edit box. `enter` is Return or keypad Enter, also when the text did not change.
enum class Key { enter, other };
struct KeyEvent {
    ControlId control = 0;
    Key key = Key::other;
    std::string text;  // other: the typed characters as UTF-8; empty for keys without one
};
// True when the key was taken (an Enter taken never reaches anything else).
// Runs on the GUI thread while the key is being handled.
using KeyProcedure = std::function<bool(const KeyEvent&)>;
// Replaces an edit box's key procedure and returns the replaced one, which the
// new one may call, during its own call, for the keys it does not take. The
// box's first procedure is its own editing: it takes Enter without doing
// anything and types the other keys. Empty when the id is no edit box.
KeyProcedure replaceKeyProcedure(ControlId id, KeyProcedure procedure);

// --- Painting -----------------------------------------------------------------

enum class BackgroundMode { transparent, opaque };

// How the canvas draws text; set through the canvas's setters.
struct TextStyle {
    Colour textColour = 0;
    BackgroundMode backgroundMode = BackgroundMode::opaque;
    Colour backgroundColour = rgb(255, 255, 255);
    int fontSize = 0;
};

// Handed to the window procedure with `paint`, and with the two colour messages
// (wParam the control id), where the background mode and colour set on it become
// the control's background. All coordinates are the client area's. A new
// canvas draws black text on an opaque white background.
class Canvas {
public:
    virtual ~Canvas();
    void fillRect(const Rect& rect, Colour brush);
    // Connects the points with 1-pixel lines of the pen colour (the end point is not drawn).
    void polyline(std::span<const Point> points, Colour pen);
    void setTextColour(Colour colour);
    void setBackgroundMode(BackgroundMode mode);
    void setBackgroundColour(Colour colour);
    // 0 is the back end's default font. Starts at 0.
    void setFontSize(int pixels);
    // Text with its top-left corner at (x, y). Invalid UTF-8 raises
    // win32::Utf8ConversionException and draws nothing.
    void text(int x, int y, std::string_view utf8);
    // How many pixels wide text() draws the text in the current font size.
    // Invalid UTF-8 raises win32::Utf8ConversionException.
    int textWidth(std::string_view utf8) const;
    const TextStyle& textStyle() const { return style_; }

    // Each back end defines its own.
    struct Impl;

    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

protected:
    explicit Canvas(std::unique_ptr<Impl> impl);
    Impl& impl() { return *impl_; }
    const Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
    TextStyle style_;
};

}  // namespace ui
