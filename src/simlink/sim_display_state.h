#pragma once
// What the simulator link has to show in the main window: the connection and
// flight state, the simulator's name and the user aircraft's title, stand and
// whether its type is known, plus the repaints and line clearings it asks for.
// Written by the SimConnect thread and the GUI thread, read by the painter.
// The texts share one lock, a leaf: nothing else is taken while it is held.

#include <cstdint>
#include <string>
#include <string_view>

// The window areas the simulator link asks to repaint.
enum class SimDisplayArea { top, statusLine };

struct SimDisplay {
    bool simConnected = false;
    bool simRunning = false;
    bool userTypeKnown = false;
    std::string simName;
    std::string userTitle;
    std::string userStand;
    // How often each was asked for since the last reset.
    std::uint32_t topRepaints = 0;
    std::uint32_t statusLineRepaints = 0;
    std::uint32_t statusClears = 0;  // the status line
    std::uint32_t errorClears = 0;   // the error line together with the status line
};

void gf_showSimConnected(bool connected);
void gf_showSimRunning(bool running);
void gf_showSimName(std::string_view name);
void gf_showUserTitle(std::string_view title);
void gf_showUserStandText(std::string_view stand);
void gf_showUserTypeKnown(bool known);

void gf_requestSimRepaint(SimDisplayArea area);
// Clears the window's status line.
void gf_simClearStatus();
// Clears the window's error line and its status line.
void gf_simClearErrorAndStatus();

// A consistent copy of everything above.
SimDisplay gf_simDisplay();
// Everything back to its start value.
void gf_resetSimDisplay();
