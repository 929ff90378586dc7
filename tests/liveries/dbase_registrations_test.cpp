// Large generated data bases: every registration comes out as written, with
// the first-wins rule, the warnings and a failure in file order, whatever the
// way the read splits its work.

#include "liveries/aircraft_dbase.h"

#include "dbase_fixture.h"
#include "foundation/exceptions.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

using dbtest::DbaseTest;
using dbtest::DbaseText;

namespace {

// A data base of `count` registrations of many shapes, and the table and the
// warnings a read of it must give.
struct GeneratedDbase {
    std::string dbaseChildren;
    std::map<std::string, RegcodeRecord> table;
    std::vector<std::string> warnings;  // in file order
};

const char* const lf_prefixes[] = {"D-", "PH-", "N", "9H-", "G-", "c-", "HB-"};
const char* const lf_airlines[] = {"DLH", "KLM", "AAL", "9X1", "EZY"};
const char* const lf_types[] = {"A5", "R44", "B738", "A20N", "ZZ99", "F16"};
const char* const lf_cargoTexts[] = {"1", "0", "true", "no", "Y", "", "T"};

std::string lf_symbols(int value, int width)
{
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string text(static_cast<std::size_t>(width), 'A');
    for (int i = width - 1; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = digits[value % 36];
        value /= 36;
    }
    return text;
}

std::string lf_attribute(const std::string& name, const std::string& value)
{
    return " " + name + "=\"" + value + "\"";
}

GeneratedDbase lf_generate(int count, int badAirlineAt = -1)
{
    GeneratedDbase db;
    std::vector<std::string> regs;
    for (int i = 0; i < count; ++i) {
        std::string reg = std::string(lf_prefixes[i % 7]) + lf_symbols(i, 4);
        if (i % 997 == 0) {
            reg += "-WITH A LONG TAIL " + std::to_string(i);  // past the short-text size, with a blank
        }
        const bool repeat = i % 1000 == 999 && i >= 15000;  // one from far back, in another part of the work
        if (repeat) {
            reg = regs[static_cast<std::size_t>(i - 15000)];
        }
        regs.push_back(reg);

        const std::string airline = i % 7 == 3 ? "" : lf_airlines[i % 5];
        const std::string type = i % 11 == 4 ? "" : lf_types[i % 6];
        const std::string opr = i % 5 == 1 ? lf_airlines[(i / 5) % 5] : "";
        const std::string cargoText = lf_cargoTexts[i % 7];
        const bool cargo = !cargoText.empty() && std::string("1tTyY").find(cargoText[0]) != std::string::npos;
        const bool plainAirline = i % 1500 == 700 && !airline.empty();  // stored unscrambled: a warning

        std::string storedAirline = airline.empty() ? "" : (plainAirline ? airline : gf_encryptAirline(airline));
        if (i == badAirlineAt) {
            storedAirline = "ABCDE";
        }
        std::string attributes;
        const std::string regAttribute = lf_attribute("reg", gf_encryptRegcode(reg));
        if (i % 13 == 0) {
            attributes = lf_attribute("cargo", cargoText) + lf_attribute("other", "x");  // reg last below
        } else {
            attributes = regAttribute;
        }
        if (!storedAirline.empty() || i % 2 == 0) {  // an empty code as a missing or an empty attribute
            attributes += lf_attribute("airl", storedAirline);
        }
        if (!type.empty()) {
            attributes += lf_attribute("type", gf_encryptType(type));
        }
        if (!opr.empty()) {
            attributes += lf_attribute("opr", gf_encryptAirline(opr));
        }
        if (i % 13 == 0) {
            attributes += regAttribute + lf_attribute("reg", "IGNORED");  // only the first of a name counts
        } else if (i % 3 != 0) {
            attributes += lf_attribute("cargo", cargoText);
        }
        db.dbaseChildren += "<db" + attributes + "/>";
        if (i % 2500 == 0) {
            db.dbaseChildren += "<comment reg=\"" + gf_encryptRegcode("X-NOT-ONE") + "\"/>";  // no "db": skipped
        }

        if (i == badAirlineAt) {
            break;  // the read ends here; what follows is neither read nor logged
        }
        if (plainAirline) {
            db.warnings.push_back("===> Unencrypted airline " + airline + " in decrypt airl?");
        }
        const bool cargoRead = i % 13 == 0 || i % 3 != 0 ? cargo : false;
        const auto [it, added] = db.table.emplace(reg, RegcodeRecord{airline, type, opr, cargoRead});
        if (!added) {
            db.warnings.push_back("===> regcode " + reg + " already exists");
        }
    }
    return db;
}

std::vector<std::string> lf_warnings(const std::vector<std::string>& lines)
{
    std::vector<std::string> warnings;
    for (const auto& line : lines) {
        if (line.rfind("===> ", 0) == 0) {
            warnings.push_back(line);
        }
    }
    return warnings;
}

}  // namespace

class DbaseRegistrationsTest : public DbaseTest {};

TEST_F(DbaseRegistrationsTest, AGeneratedDataBaseReadsAsWritten)
{
    for (const int count : {3, 1500, 40000}) {
        gf_clearDbaseTables();
        const GeneratedDbase db = lf_generate(count);
        DbaseText text;
        text.set("dbase", db.dbaseChildren);
        const std::size_t warningsBefore = lf_warnings(logLines()).size();
        readDbaseText(text.text());

        ASSERT_EQ(g_regcodeTable.size(), db.table.size()) << count;
        for (const auto& [reg, record] : db.table) {
            const auto it = g_regcodeTable.find(reg);
            ASSERT_NE(it, g_regcodeTable.end()) << reg;
            EXPECT_EQ(it->second, record) << reg;
        }
        for (const auto& [reg, record] : g_regcodeTable) {
            EXPECT_TRUE(db.table.contains(reg)) << reg;
        }
        EXPECT_FALSE(g_regcodeTable.contains("X-NOT-ONE"));
        EXPECT_FALSE(g_regcodeTable.contains("IGNORED"));

        const auto warnings = lf_warnings(logLines());
        EXPECT_EQ(std::vector<std::string>(warnings.begin() + static_cast<long>(warningsBefore), warnings.end()),
                  db.warnings)
            << count;
        EXPECT_TRUE(logHas(std::to_string(db.table.size()) + " dbase records read")) << count;
    }
}

TEST_F(DbaseRegistrationsTest, ABadAirlineLateInALargeFileKeepsWhatCameBefore)
{
    constexpr int badAt = 33333;
    const GeneratedDbase db = lf_generate(40000, badAt);
    DbaseText text;
    text.set("dbase", db.dbaseChildren + lf_generate(40000).dbaseChildren);  // more after it
    try {
        readDbaseText(text.text());
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "decrypt airl \"ABCDE\" error");
    }
    ASSERT_EQ(g_regcodeTable.size(), db.table.size());
    for (const auto& [reg, record] : db.table) {
        ASSERT_TRUE(g_regcodeTable.contains(reg)) << reg;
        EXPECT_EQ(g_regcodeTable.at(reg), record) << reg;
    }
    EXPECT_EQ(lf_warnings(logLines()), db.warnings);
}

TEST_F(DbaseRegistrationsTest, AnEmptySectionBeforeThemEndsTheReadWithTheTableUntouched)
{
    // The registrations are being unscrambled while the sections before them
    // are read: a failing section must end the read cleanly all the same.
    g_regcodeTable = {{"D-KEEP", {"DLH", "A320", "", false}}};
    DbaseText text;
    text.set("dbase", lf_generate(40000).dbaseChildren).drop("rotorcraft");
    try {
        readDbaseText(text.text());
        FAIL();
    } catch (const zvk::UserErrorException& e) {
        EXPECT_EQ(std::string(e.what()), "61: In an xml file section rotorcraft rot types is empty ");
    }
    ASSERT_EQ(g_regcodeTable.size(), 1u);
    EXPECT_EQ(g_regcodeTable.at("D-KEEP").airline, "DLH");
    EXPECT_TRUE(lf_warnings(logLines()).empty());
}
