#pragma once
// The simulator's replies about one object: the user aircraft's title, model,
// ground state and position, and the static attitude of a new AI object.
// SimConnect thread only, called from the dispatch.

#include "platform/simconnect/messages.h"

#include <string_view>

// Handles a reply by its request id (102, 106 to 109); other ids are ignored.
// A user error raised while the user's type is worked out passes on; any other
// failure there becomes user error 73.
void gf_onSimObjectData(const simconnect::ObjectDataInfo& reply);

// Shows the name of the stand under the user aircraft (empty: none) when it changed.
void gf_showUserStand(std::string_view standName);

// Where a title is cut for the window, in bytes (never inside a UTF-8 character).
inline constexpr std::size_t g_userTitleMaxBytes = 48;
// A jump of the user aircraft farther than this between two replies restarts the program.
inline constexpr double g_teleportDistanceNm = 10.0;
inline constexpr int g_newFlightRestartDelaySeconds = 45;
