#pragma once
// Fixture for the airport parking files: a working folder with an open log, a
// fixed clock (the meta date), a fixed copyright notice, a small
// registration-code table and the parking settings at known values.

#include "airports/files/stand.h"
#include "airports/park/park_airport_state.h"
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
