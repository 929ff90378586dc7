#pragma once
// Who published an add-on airport: the simulator's maker ("simaddon"), a third
// party publisher of the data base, or "unknown".

#include <filesystem>
#include <string>

inline constexpr const char* g_simaddonPublisher = "simaddon";
inline constexpr const char* g_unknownPublisher = "unknown";

struct PublisherInfo {
    std::string publisher = g_unknownPublisher;
    std::string manufacturer;  // from the package's manifest, when one was read
    std::string creator;
};

// Looks, in turn, at the words "microsoft-airport" and "asobo-airport" in the
// scenery file's path (letter case ignored), at the data base's publisher
// aliases in the path, and at the manufacturer, then the creator, of the
// package's manifest. Writes its scan-log lines.
PublisherInfo gf_findPublisher(const std::filesystem::path& bglPath);
