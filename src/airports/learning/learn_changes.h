#pragma once
// Counting what was learned at the park airport since its file was loaded
// (g_learnChanges): above 0 the learned file is saved when the airport is
// left. Main-loop thread.

#include <cstdint>

// One more learned change (a real or soft option added or extended, a stand
// radius or cargo mark learned); the park panel shows the new count. Returns it.
std::int32_t gf_countLearnChange();
