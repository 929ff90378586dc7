#pragma once
// Whether two aircraft on two stands touch wings. Main-loop thread.

#include "airports/files/stand.h"

#include <cstdint>
#include <string_view>

// The half wing spans of the two types added together exceed the distance
// between the stand with the number standNumberA and standB. A number that
// names no stand counts as a stand at (0, 0), far from every stand.
bool gf_spansOverlap(std::string_view typeA, std::int32_t standNumberA, std::string_view typeB, const Stand& standB);
