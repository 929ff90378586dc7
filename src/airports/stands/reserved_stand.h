#pragma once
// The reserved stand for readers off the main loop.

#include <string>

// A copy of g_reservedStand taken under the stand lock; any thread.
std::string gf_reservedStandCopy();
