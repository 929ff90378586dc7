#pragma once
// What the user-model reply needs to know about aircraft types: the services of
// the aircraft data base (wing spans and type categories). The program sets them
// once the data base is loaded; tests set their own table.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct UserTypeLookup {
    // Half the wing span of a type in nautical miles, 0 when the type is unknown.
    std::function<double(std::string_view type)> halfWingspanNm;
    // The name of the type's category.
    std::function<std::string(std::string_view type)> categoryName;
    // The largest half wing span of the data base, nautical miles.
    std::function<double()> maxHalfWingspanNm;
};

// Replaces the services; any thread. A lookup missing a service counts as none.
void gf_setUserTypeLookup(UserTypeLookup lookup);
// The services set, or null when none are.
std::shared_ptr<const UserTypeLookup> gf_userTypeLookup();
