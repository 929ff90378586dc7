#pragma once
// The main window's record: every text, number, flag and light the window
// shows, its brushes and pens, the status lock, and the four areas that other
// threads ask to have repainted. Only the GUI thread paints; other threads
// write display fields here and call gf_repaintArea. The window itself (its
// creation, procedure and painting) is the shell's.
//
// Threads: the texts (and the status clock) are assigned and copied only under
// statusMutex; numbers, flags and lights are atomics. Lock order: statusMutex
// before the log's lock; nothing else is taken while it is held.

#include "platform/ui/ui.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>

// Colours, 0x00BBGGRR.
inline constexpr ui::Colour g_colourBlack = 0x000000;
inline constexpr ui::Colour g_colourGrey = 0xA0A0A0;
inline constexpr ui::Colour g_colourWhite = 0xFFFFFF;
inline constexpr ui::Colour g_colourRed = 0x0000FF;
inline constexpr ui::Colour g_colourYellow = 0x00FFFF;
inline constexpr ui::Colour g_colourLime = 0x32CD32;
inline constexpr ui::Colour g_colourLightBlue = 0xFFCC99;

// The values of the two reader lights.
inline constexpr std::int32_t g_lightRunning = 1;  // receiving
inline constexpr std::int32_t g_lightIdle = 2;
inline constexpr std::int32_t g_lightStopped = 3;

// The client area the painting covers (the window with its frame is 880 by 516).
inline constexpr int g_clientWidthPx = 880;
inline constexpr int g_clientHeightPx = 476;

enum class WindowArea {
    Top,         // (0, 28, 880, 112): simulator and RealTraffic panel, lights, QNH, live count
    Middle,      // (0, 112, 880, 392): the controls and their labels
    ParkPanel,   // (0, 392, 880, 448): the park-airport panel
    StatusLine,  // (0, 448, 880, 476): the status or error line
};
ui::Rect gf_windowAreaRect(WindowArea area);
// Asks for a repaint of the area; returns at once. Any thread.
void gf_repaintArea(WindowArea area);

class MainWindow {
public:
    MainWindow();
    virtual ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Replaces one of the texts below under statusMutex (no repaint).
    void setText(std::string MainWindow::*field, std::string value);
    // A copy of one of the texts, taken under statusMutex.
    std::string text(std::string MainWindow::*field) const;

    // Empties the texts and zeroes the counters of a run, keeping what lasts
    // across a restart (livery and airport-file counts, max-park percentage,
    // minutes to renewal, reserved-stand flag, object-id answer).
    void resetForRestart();

    const ui::Colour redBrush = g_colourRed;
    const ui::Colour lightBlueBrush = g_colourLightBlue;
    const ui::Colour blackBrush = g_colourBlack;
    const ui::Colour limeBrush = g_colourLime;
    const ui::Colour yellowBrush = g_colourYellow;
    const ui::Colour blackPen = g_colourBlack;
    const ui::Colour whitePen = g_colourWhite;
    // The horizontal lines of the middle area.
    const std::array<std::pair<ui::Point, ui::Point>, 7> separatorLines;

    mutable std::mutex statusMutex;
    // The main window exists.
    std::atomic<bool> hwnd{false};

    // --- Texts (UTF-8), under statusMutex --------------------------------------
    std::string statusText;
    std::string errorText;  // while not empty it replaces the status
    std::string userTitle;
    std::string parkAirportName;       // from the park airport's parking file
    std::string parkAirportPublisher;  // from the park airport's parking file
    std::string qualityText;
    std::string simName;
    std::string rtLicenseText;  // "RT {} license, {} day{} left"
    std::string userStand;
    std::string objectIdText;
    // Copies of state the static parking owns, shown in the park panel.
    std::string parkAirportDisplayName;  // empty: no park airport
    std::string reservedStand;           // empty: none
    std::string tbloFolder;              // the off-line learning folder (UTF-8)
    // The status clock: seconds counted by gf_ageStatus, and its value when the
    // shown status was set (0: nothing to age).
    std::int32_t statusSeconds = 0;
    std::int32_t statusStamp = 0;

    // --- Numbers, flags and lights ------------------------------------------------
    std::atomic<float> meanStaticHours{-1.0F};    // -1: none
    std::atomic<float> meanLiveParkHours{-1.0F};  // -1: none
    std::atomic<std::int64_t> liveryCount{-1};    // -1 until the livery step counted them
    std::atomic<std::int32_t> parkPanelY{399};    // y of the park panel's first line
    std::atomic<std::int32_t> learnUpdates{0};
    std::atomic<std::int32_t> liveCount{0};
    std::atomic<std::int32_t> simaddonCount{0};
    std::atomic<std::int32_t> thirdpartyCount{0};
    std::atomic<std::int32_t> maxPark{0};  // 0: no maximum
    std::atomic<std::int32_t> maxParkPercent{0};
    std::atomic<std::int32_t> parkedLiveCount{0};
    std::atomic<std::int32_t> parkedStaticCount{0};
    std::atomic<std::int32_t> qnhShown{0};  // hPa; 0 until the first weather reply
    std::atomic<std::int32_t> standCount{0};
    std::atomic<std::int32_t> minutesToRenewal{0};
    std::atomic<std::int32_t> trafficWeek{0};       // traffic week of the loaded airport file
    std::atomic<std::int32_t> tbloAirportCount{0};  // airport files waiting for off-line learning
    std::atomic<bool> handmadeFile{false};
    std::atomic<bool> rtNotStarted{true};
    std::atomic<bool> rtAuthenticated{false};
    std::atomic<bool> parkFileValid{false};
    std::atomic<bool> simConnected{false};
    std::atomic<bool> simRunning{false};
    std::atomic<bool> userTypeKnown{true};
    std::atomic<bool> softOptionsUsed{false};
    std::atomic<bool> reservedStandFound{false};
    std::atomic<bool> timeShiftControlsEnabled{true};
    // Set as the very last step of construction.
    std::atomic<bool> ready{false};
    // Reader lights: g_lightRunning, g_lightIdle, g_lightStopped (not drawn).
    std::atomic<std::int32_t> trafficLight{g_lightStopped};
    std::atomic<std::int32_t> weatherLight{g_lightStopped};
};

extern MainWindow g_window;
