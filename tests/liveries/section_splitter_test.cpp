/*
 * Checks how the lines of an aircraft.cfg are cut into [fltsim.x] sections under the two rules for
 * where a section ends. The work takes two steps: the lines with a "[" are collected first, and
 * the splitter opens and closes sections with the help of that list. The last test compares the
 * two ways of collecting, over a file's whole text and line by line, which must agree in every
 * field.
 */
#include "liveries/scan/section_splitter.h"

#include "support/test_env.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::vector<std::string>> lf_split(const std::vector<std::string>& lines, SectionEnd end)
{
    // The views point into the strings of the caller, which therefore have to outlive the split.
    const std::vector<std::string_view> views(lines.begin(), lines.end());
    std::vector<std::vector<std::string>> sections;
    // Each section is copied into strings as it is handed over, so the result does not depend on
    // the views.
    gf_splitSections(views, gf_bracketLines(views), end,
                     [&](const SectionLines& section) { sections.emplace_back(section.begin(), section.end()); });
    return sections;
}

}  // namespace

TEST(SectionSplitter, SectionsEndAtHeadersAndAtLinesOpeningOtherSections)
{
    using Sections = std::vector<std::vector<std::string>>;
    // The same lines go through both rules, with one expected result for each.
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        Sections general;
        Sections ivao;
    };
    // In the second case the "[" of "    [Effects]" is the fifth character and ends the general
    // section, while in "      [Lights]" it is the seventh and does not. The IVAO rule ends at
    // either. Lines after such an end belong to no section until the next header, which is why b
    // is missing.
    const std::vector<Case> cases = {
        {"lines before the first header are dropped; the last section is handed over at the end",
         {"[VERSION]", "major = 1", "[fltsim.0]", "title = a", "", "[fltsim.1]", "title = b"},
         {{"[fltsim.0]", "title = a", ""}, {"[fltsim.1]", "title = b"}},
         {{"[fltsim.0]", "title = a", ""}, {"[fltsim.1]", "title = b"}}},
        {"a [ within the first six characters ends a general section, any [ an IVAO one",
         {"[fltsim.0]", "a", "    [Effects]", "b", "[fltsim.1]", "c", "      [Lights]", "d", "ab = c [x]"},
         {{"[fltsim.0]", "a"}, {"[fltsim.1]", "c", "      [Lights]", "d", "ab = c [x]"}},
         {{"[fltsim.0]", "a"}, {"[fltsim.1]", "c"}}},
        {"a commented header is no header but ends the general section",
         {"[fltsim.0]", "a", "//[fltsim.3]", "b"},
         {{"[fltsim.0]", "a"}},
         {{"[fltsim.0]", "a"}}},
        {"a malformed header opens a section too",
         {"[fltsim.0]", "a", "[fltsim.x]", "b"},
         {{"[fltsim.0]", "a"}, {"[fltsim.x]", "b"}},
         {{"[fltsim.0]", "a"}, {"[fltsim.x]", "b"}}},
        {"no header, no section", {"[General]", "icao_type_designator = B738"}, {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lf_split(c.lines, SectionEnd::general), c.general) << c.what;
        EXPECT_EQ(lf_split(c.lines, SectionEnd::ivao), c.ivao) << c.what;
    }
}

TEST(SectionSplitter, BracketLinesOfAFileReadWholeAreThoseOfItsLines)
{
    // Line ends, a byte-order mark and UTF-16 decoding around "[" in every place of a line.
    const std::vector<std::string> files = {
        "[fltsim.0]\ntitle = a\n  [fltsim.1] x\n\n[\nab[c\n[]\n//[fltsim.2]\n",
        "\xEF\xBB\xBF[fltsim.0]\r\n\r\n[General]\r\nlast[",
        std::string("\xFF\xFE[\0f\0\r\0\n\0x\0[\0\n\0[\0", 17),
        "no bracket\nat all",
        "",
    };
    for (const std::string& bytes : files) {
        ztest::TempDir dir;
        const auto path = dir.path() / "aircraft.cfg";
        ztest::writeFile(path, bytes);
        TextLines text;
        ASSERT_TRUE(gf_readTextFile(path, text));
        const auto whole = gf_bracketLines(text);
        const auto perLine = gf_bracketLines(text.lines);
        // The sizes must agree before the loop uses one index for both lists.
        ASSERT_EQ(whole.size(), perLine.size()) << bytes;
        for (std::size_t i = 0; i < whole.size(); ++i) {
            EXPECT_EQ(whole[i].index, perLine[i].index) << bytes;
            EXPECT_EQ(whole[i].line, perLine[i].line) << bytes;
            EXPECT_EQ(whole[i].number, perLine[i].number) << bytes;
            EXPECT_EQ(whole[i].bracket, perLine[i].bracket) << bytes;
        }
    }
}
