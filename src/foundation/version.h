#pragma once
// Program and file versions: major, minor and patch, ordered lexicographically.

#include <compare>
#include <string>

struct Version {
    int major = 0;
    int minor = 0;
    int patch = 0;

    std::string toString() const;  // "10.4.3"

    auto operator<=>(const Version&) const = default;
};

inline constexpr Version g_programVersion{10, 4, 3};
