#pragma once
// Fixture for the airport parking files: a working folder with an open log, a
// fixed clock (the meta date), a fixed copyright notice, a small
// registration-code table and the parking settings at known values.

#include "airports/files/airport_file.h"
#include "airports/files/stand.h"
#include "airports/park/park_airport_state.h"
#include "foundation/geo.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/time/clock.h"
#include "liveries/aircraft_dbase.h"
#include "support/logged_test.h"

#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace ztest {

// An option with the given identity, day and half hours.
inline StandOption option(std::string reg, std::string airline, std::string type, std::int32_t day,
                          std::vector<int> halfHours, std::string cs = "", std::string coupledCs = "")
{
    StandOption o;
    o.reg = std::move(reg);
    o.airline = std::move(airline);
    o.type = std::move(type);
    o.day = day;
    for (const int h : halfHours) {
        o.halfHours.set(static_cast<std::size_t>(h));
    }
    o.cs = std::move(cs);
    o.coupledCs = std::move(coupledCs);
    return o;
}

// The learned file of an airport that is not hand-made: options of every
// kind, a learned radius and cargo mark, a stand made by hand.
inline AirportFile learnedAirportFile()
{
    constexpr double nm = 1852.0;  // metres
    AirportFile file;
    file.icao = "EHAM";
    file.airportName = "Amsterdam Schiphol";
    file.publisher = "stock";
    file.altitude = -11;
    file.qfReal = 55;
    file.qfSoft = 12;
    StandOption disabled = option("", "DLH", "A320", 3, {}, "", "DLH9");
    disabled.soft = true;
    disabled.id = 0;  // disabled by the current plan: written like the others
    file.stands.emplace_back(
        "A1",
        std::vector<StandOption>{option("PH-BXA", "XXX", "XXXX", 1, {47, 0, 1}, "KLM1", "KLM2"),
                                 disabled, option("PH-ZZZ", "TRA", "B738", 7, {20}, "TRA5")},
        52.3, 4.76, 0.0, 40.0, false, true, false);
    Stand learnedRadius("A2", {}, 52.31, 4.77, 0.0, 0.02 * nm, true, true, false);
    learnedRadius.radiusChanged = true;
    learnedRadius.cargoChanged = true;
    file.stands.push_back(learnedRadius);
    Stand learnedCargo("A3", {}, 52.32, 4.78, 0.0, 30.0, false, true, false);
    learnedCargo.cargoChanged = true;
    file.stands.push_back(learnedCargo);
    Stand manual("M1", {option("PH-EXA", "", "", 2, {10, 11}, "KLC7")}, 52.33, 4.79, g_pi, 20.0,
                 false, false, false);
    manual.manual = true;
    file.stands.push_back(manual);
    file.stands.emplace_back("B4", std::vector<StandOption>{}, 52.34, 4.8, 0.0, 35.0, false, true, false);
    return file;
}

// Base is LoggedTest, or a fixture derived from it (the window's).
template <class Base>
class ParkingFileTestOn : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        // 2026-12-15 05:47:06 UTC
        gf_setTestClock(SystemTime{} + std::chrono::seconds(1797313626));
        g_metaCopyright.assign("(c) test airports");
        g_regcodeTable = {
            {"PH-BXA", {"KLM", "B738", "", false}},
            {"PH-EXA", {"KLM", "E75L", "KLC", false}},  // flown by its operator
        };
        g_apfHandmade = false;
    }
    void TearDown() override
    {
        g_regcodeTable.clear();
        g_apfHandmade = false;
        gf_setTestClock(std::nullopt);
        Base::TearDown();
    }

    // The text with the meta block's date replaced by DATE.
    static std::string maskDate(const std::string& text)
    {
        const std::string key = R"(name="date" value=")";
        std::string masked = text;
        const std::size_t at = masked.find(key);
        if (at != std::string::npos) {
            const std::size_t from = at + key.size();
            masked.replace(from, masked.find('"', from) - from, "DATE");
        }
        return masked;
    }

    static pugi::xml_document parse(const std::string& text)
    {
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_string(text.c_str())) << text;
        return doc;
    }

    long warningsWith(const std::string& part) const
    {
        const auto lines = this->logLines();
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.starts_with("===> ") && l.find(part) != std::string::npos;
        });
    }
};

using ParkingFileTest = ParkingFileTestOn<LoggedTest>;

}  // namespace ztest
