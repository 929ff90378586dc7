#pragma once
// Program and file versions: major, minor and patch, ordered lexicographically.

#include <compare>
#include <string>
#include <string_view>

struct Version {
    int major = 0;
    int minor = 0;
    int patch = 0;

    // "10.4.3", or "10x4y3" (any one character between the numbers), or a JSON
    // object with "major", "minor" and "patch" taken in that order. A failure
    // keeps the fields read before it and leaves the others 0; never raises.
    // A trailing CR (a Windows line read here) is ignored.
    static Version parse(std::string_view text);

    std::string toString() const;  // "10.4.3"
    std::string asString() const;  // the same

    auto operator<=>(const Version&) const = default;
};

inline constexpr Version g_programVersion{10, 4, 3};
