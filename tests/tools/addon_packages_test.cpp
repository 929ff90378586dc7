/*
 * Checks how the add-on package descriptions are read: first the parking names on their own, then
 * a whole description with two packages, then faulty descriptions, whose error must begin with the
 * number of the faulty line.
 */
#include "addon_packages.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

TEST(AddonPackages, ParkingNamesGiveTheFormatsNameCodes)
{
    const struct {
        const char* name;
        int code, number;
    } cases[] = {{"17", 0, 17}, {"r5", 1, 5}, {"nwp3", 9, 3}, {"g12", 10, 12}, {"A3", 12, 3}, {"Z1", 37, 1}, {"t9", 63, 9}};
    // Upper and lower case letters both occur. A failure prints the name, since all cases share
    // these lines.
    for (const auto& c : cases) {
        const datagen::BglSpot spot = datagen::gf_spotNamed(c.name);
        EXPECT_EQ(spot.nameCode, c.code) << c.name;
        EXPECT_EQ(spot.number, c.number) << c.name;
    }
    // A letter without a number, a number before its letter and unknown prefixes must throw, as
    // must an empty name.
    for (const char* bad : {"", "G", "12G", "xyz1", "u1"}) {
        EXPECT_THROW(datagen::gf_spotNamed(bad), std::runtime_error) << bad;
    }
}

TEST(AddonPackages, ADescriptionGivesItsPackagesAndNamesTheLineOfAFault)
{
    std::istringstream text("# a comment\n[package pkg-a]\nmanufacturer Some Studio  # trailing\nairport EDDF 364\n"
                            "helipad 50.04 8.56 20\nrow G 1 3 gate 30 90 50.0 8.5 50.0 8.6\n[package pkg-b]\nairport EGLL 83\n");
    const auto packages = datagen::gf_parseAddonPackages(text);
    ASSERT_EQ(packages.size(), 2u);
    EXPECT_EQ(packages[0].folder, "pkg-a");
    EXPECT_EQ(packages[0].manufacturer, "Some Studio");
    EXPECT_EQ(packages[0].airport.icao, "EDDF");
    // Feet become whole millimetres: 364 x 304.8 = 110947.2, stored as 110947.
    EXPECT_EQ(packages[0].airport.elevationMm, 110947);
    ASSERT_EQ(packages[0].airport.subRecords.size(), 2u);
    const auto& list = std::get<datagen::BglParkingList>(packages[0].airport.subRecords[1]);
    ASSERT_EQ(list.spots.size(), 3u);
    // The row spreads its stands evenly between two end points: the second of three lies halfway
    // from 8.5 to 8.6.
    EXPECT_DOUBLE_EQ(list.spots[1].lon, 8.55);
    EXPECT_EQ(list.spots[2].number, 3);

    for (const auto& [bad, line] : {std::pair{"airport EDDF 1\n", "line 1"}, std::pair{"[package p]\nrow G 1 2 gate\n", "line 2"},
                                    std::pair{"[package p]\nrow G 1 2 bus 30 0 1 1 1 1\n", "line 2"},
                                    std::pair{"[package p]\nrunway 09\n", "line 2"}}) {
        std::istringstream in(bad);
        try {
            datagen::gf_parseAddonPackages(in);
            ADD_FAILURE() << bad;
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with(line)) << e.what();
        }
    }
}
