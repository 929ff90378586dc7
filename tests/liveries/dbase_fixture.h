#pragma once
// Fixtures for the aircraft data base: scrambled codes, a data-base text with
// every required section (tests replace or drop sections), and a working
// folder with an open log.

#include "foundation/log.h"
#include "liveries/aircraft_dbase.h"
#include "liveries/code_scrambling.h"
#include "liveries/type_fixes.h"
#include "support/logged_test.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dbtest {

// A comma list of codes, each through the given scrambler.
inline std::string scrambledList(std::initializer_list<std::string_view> codes,
                                 std::string (*scramble)(std::string_view))
{
    std::string list;
    for (const auto code : codes) {
        if (!list.empty()) {
            list += ',';
        }
        list += scramble(code);
    }
    return list;
}

inline std::string types(std::initializer_list<std::string_view> codes)
{
    return scrambledList(codes, gf_encryptType);
}

inline std::string airlines(std::initializer_list<std::string_view> codes)
{
    return scrambledList(codes, gf_encryptAirline);
}

// The text of a data-base file, section by section in the file's order.
class DbaseText {
public:
    DbaseText()
    {
        set("aircrafts", "<aircraft types=\"" + types({"B738", "A320", "B744", "C172", "R44", "F16", "C25C"}) +
                             "\"/>");
        set("high_performance", "<hpf types=\"" + types({"F16"}) + "\"/>");
        set("heavy", "<hvy types=\"" + types({"B744"}) + "\"/>");
        set("large", "<lar types=\"" + types({"B738", "A320"}) + "\"/>");
        set("buzjet", "<bzj types=\"" + types({"C25C"}) + "\"/>");
        set("rotorcraft", "<rot types=\"" + types({"R44"}) + "\"/>");
        set("cargo_types", "<cargo_type types=\"" + types({"B744"}) + "\"/>");
        set("ICAO_airlines", "<ICAO codes=\"" + airlines({"DLH", "KLM", "PVT", "ZZZ"}) + "\"/>");
        set("cargo_operators", "<ICAO codes=\"" + airlines({"FDX"}) + "\"/>");
        set("simaddons20", "<simaddon20 arpts=\"LFPG,KJFK\"/>");
    }

    // Sets the children of a section (the section element is added around them).
    DbaseText& set(const std::string& section, const std::string& children)
    {
        const auto it = std::find_if(sections.begin(), sections.end(),
                                     [&](const auto& s) { return s.first == section; });
        if (it == sections.end()) {
            sections.emplace_back(section, children);
        } else {
            it->second = children;
        }
        return *this;
    }

    DbaseText& drop(const std::string& section)
    {
        std::erase_if(sections, [&](const auto& s) { return s.first == section; });
        return *this;
    }

    std::string text() const
    {
        std::string xml = "<?xml version=\"1.0\"?>\n";
        for (const auto& [name, children] : sections) {
            xml += "<" + name + ">" + children + "</" + name + ">\n";
        }
        return xml;
    }

private:
    std::vector<std::pair<std::string, std::string>> sections;
};

// One "db" element with scrambled codes; empty texts leave the attribute out.
inline std::string dbElement(std::string_view reg, std::string_view airline, std::string_view type,
                             std::string_view opr = {}, std::string_view cargo = {})
{
    std::string e = "<db reg=\"" + gf_encryptRegcode(reg) + "\"";
    if (!airline.empty()) {
        e += " airl=\"" + gf_encryptAirline(airline) + "\"";
    }
    if (!type.empty()) {
        e += " type=\"" + gf_encryptType(type) + "\"";
    }
    if (!opr.empty()) {
        e += " opr=\"" + gf_encryptAirline(opr) + "\"";
    }
    if (!cargo.empty()) {
        e += " cargo=\"" + std::string(cargo) + "\"";
    }
    return e + "/>";
}

// A working folder with input/ and an open Log.txt; the tables start empty.
class DbaseTest : public ztest::LoggedTest {
protected:
    void SetUp() override
    {
        LoggedTest::SetUp();
        std::filesystem::create_directories("input");
        gf_clearDbaseTables();
        gf_clearFixes();
    }

    void TearDown() override
    {
        gf_clearDbaseTables();
        gf_clearFixes();
        LoggedTest::TearDown();
    }

    static void readDbaseText(const std::string& text)
    {
        ztest::writeFile(g_dbaseTempFile(), text);
        gf_readDbaseFile(g_dbaseTempFile());
    }

    long logCount(const std::string& line) const
    {
        const auto lines = logLines();
        return std::count(lines.begin(), lines.end(), line);
    }
};

}  // namespace dbtest
