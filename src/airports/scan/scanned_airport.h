#pragma once
// One airport as the scenery reader decodes it from a BGL file: its code,
// elevation and stands (helipads and parking spots), before it is linked to
// the download server's file or written as a generated airport file.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A stand's name as the scenery reader makes it, kept in place: a parking
// spot's prefix, number and suffix letter, or "helipad" and its number.
class StandId {
public:
    static constexpr std::size_t capacity = 17;  // characters: "helipad" and the 10 digits of an int

    StandId() = default;
    // The text, cut to the capacity.
    explicit StandId(std::string_view text) : size_(static_cast<std::uint8_t>(text.copy(text_, capacity))) {}

    std::string_view view() const { return {text_, size_}; }
    std::string str() const { return std::string(view()); }
    bool operator==(const StandId& other) const { return view() == other.view(); }

private:
    char text_[capacity]{};
    std::uint8_t size_ = 0;
};

struct ScannedStand {
    StandId id;
    double lat = 0.0;      // degrees
    double lon = 0.0;      // degrees
    double heading = 0.0;  // radians; 2 pi = the scenery gives none
    double radiusM = 0.0;  // metres
    bool cargo = false;
    bool ramp = false;
    bool heli = false;
    bool duplicateId = false;  // the id got a suffix because the scenery held it twice
};

struct ScannedAirport {
    std::string icao;
    std::string name;      // from the airport names; empty when unknown
    int altitudeFt = 0;
    int helipadCount = 0;  // stands named helipad1, helipad2, ...
    std::vector<ScannedStand> stands;
};
