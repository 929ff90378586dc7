/*
 * Pins down the trimming, splitting, unquoting and matching helpers through tables of inputs and
 * expected results. The four comma splitters run over one table and must agree, and the semicolon
 * splitter gets the same table with its separators exchanged. The in-place helpers are checked
 * through the string they change. The pattern search is exercised on its whole-text matching, on
 * invalid patterns and on very long input.
 */
#include "foundation/text/text_helpers.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

using Items = std::vector<std::string>;

TEST(TextHelpers, TrimRemovesTheBlankSetOnly)
{
    EXPECT_EQ(gf_trim(" \ta b\r\n"), "a b");
    EXPECT_EQ(gf_trim(" \t\r\n"), "");
    EXPECT_EQ(gf_trim(""), "");
    EXPECT_EQ(gf_trim("\va\f"), "\va\f");  // not in the blank set
}

TEST(TextHelpers, SplittingKeepsInnerEmptyItemsButNoTrailingOne)
{
    const struct {
        const char* text;
        Items items;
    } cases[] = {
        {"a,b,", {"a", "b"}},
        {"a,,b", {"a", "", "b"}},
        {",a", {"", "a"}},
        {"", {}},
        {",", {""}},
        {" a , b\t,\r\nc ", {"a", "b", "c"}},
        {"a, ", {"a", ""}},  // the rest after the last comma is one blank: an item
        {"single", {"single"}},
    };
    // Each comma yields the item before it, even an empty one, and the rest after the last comma
    // counts if it holds at least one character before trimming. So "," gives one empty item and
    // no second, while "a, " gives "a" and an empty item.
    for (const auto& c : cases) {
        EXPECT_EQ(gf_splitComma(c.text), c.items) << c.text;
        EXPECT_EQ(gf_splitCommaNoReserve(c.text), c.items) << c.text;
        const auto views = gf_splitCommaViews(c.text);
        EXPECT_EQ(Items(views.begin(), views.end()), c.items) << c.text;
        const auto list = gf_splitCommaToList(c.text);
        EXPECT_EQ(Items(list.begin(), list.end()), c.items) << c.text;
        // No text in the table holds a semicolon, so exchanging the commas leaves the expected
        // items valid.
        std::string semicolons = c.text;
        for (char& ch : semicolons) {
            ch = ch == ',' ? ';' : ch;
        }
        EXPECT_EQ(gf_splitSemicolon(semicolons), c.items) << semicolons;
    }
    // A comma is ordinary text to the semicolon splitter.
    EXPECT_EQ(gf_splitSemicolon("a,b;c"), (Items{"a,b", "c"}));
}

TEST(TextHelpers, TrimCommaListOnlyRewritesListsWithBlanks)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"EHAM, EDDF ,KJFK", "EHAM,EDDF,KJFK"},
        {"EHAM,EDDF", "EHAM,EDDF"},
        {"A, ,B", "A,,B"},
        {"A,B, ", "A,B,"},
        {"\tEHAM", "EHAM"},
    };
    // The list is changed in place and keeps its separators: "A,B, " becomes "A,B," with the
    // trailing comma, and a blank item shrinks to nothing between its two commas.
    for (const auto& c : cases) {
        std::string text = c.in;
        gf_trimCommaList(text);
        EXPECT_EQ(text, c.out) << c.in;
    }
}

TEST(TextHelpers, SplitColonAlwaysWritesOut)
{
    const struct {
        const char* text;
        const char* before;
        const char* out;
    } cases[] = {
        {"EHAM:A12", "EHAM", "A12"},
        {"EHAM:", "EHAM", ""},
        {"EHAM", "EHAM", ""},
        {"EHAM:A:12", "EHAM", ""},
        {":A12", "", "A12"},
    };
    for (const auto& c : cases) {
        // The old content shows that out is overwritten on the paths without a result too: with no
        // colon, and with two colons, where "EHAM:A:12" still returns "EHAM" but leaves out empty.
        std::string out = "stale from an earlier call";
        EXPECT_EQ(gf_splitColon(c.text, out), c.before) << c.text;
        EXPECT_EQ(out, c.out) << c.text;
    }
}

TEST(TextHelpers, Unquote)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {R"(title="Airbus A320" ; x)", "Airbus A320"},
        {"no quotes", "no quotes"},
        {R"(one " only)", ""},
        {R"(ends with ")", ""},
        {R"(""adjacent"")", ""},
        {R"("a"b"c")", "a"},
        {"", ""},
    };
    // The result is the text between the first two quotes, so later pairs are ignored. Without a
    // quote the input comes back whole, but a single quote gives an empty result.
    for (const auto& c : cases) {
        EXPECT_EQ(gf_unquote(c.in), c.out) << c.in;
    }
}

TEST(TextHelpers, Comparisons)
{
    // The second argument is upper-cased before the comparison, so the first must already be in
    // capitals to match.
    EXPECT_TRUE(gf_equalsUpper(".XML", ".xml"));
    EXPECT_TRUE(gf_equalsUpper(".XML", ".XmL"));
    EXPECT_FALSE(gf_equalsUpper(".xml", ".xml"));  // a is compared unchanged
    EXPECT_FALSE(gf_equalsUpper(".XML", ".xmlx"));

    // The pattern has to be the text followed by exactly one star; a bare equal text or a second
    // star does not match.
    EXPECT_TRUE(gf_matchesWildcard("KLM123", "KLM123*"));
    EXPECT_FALSE(gf_matchesWildcard("KLM123", "KLM123"));
    EXPECT_FALSE(gf_matchesWildcard("KLM123", "KLM124*"));
    EXPECT_FALSE(gf_matchesWildcard("KLM123", "KLM123**"));
}

TEST(TextHelpers, ContainsIcaseMatchesAnywhereOnOneLine)
{
    const struct {
        const char* text;
        const char* pattern;
        bool expected;
    } cases[] = {
        {"Just Flight Airbus", "airbus", true},
        {"Just Flight Airbus", "(", false},      // invalid
        {"Just Flight Airbus", "fl.ght", true},  // a regular expression
        {"Just Flight Airbus", "^just", true},
        {"Just Flight Airbus", "^flight", false},
        {"Just Flight Airbus", "", true},
        // The pattern is pasted between ".*" and ".*", not grouped.
        {"microsoft-airport-eham", "microsoft-airport|asobo-airport", false},
        {"x asobo-airport", "microsoft-airport|asobo-airport", false},
        {"asobo-airport-eham", "microsoft-airport|asobo-airport", true},
        {"microsoft-airport-eham", "(?:microsoft|asobo)-airport", true},
        {"Just Flight\nAirbus", "airbus", false},  // ".*" does not cross a line end
        {"Just Flight\nAirbus", "flight\\nairbus", true},
        {"", "a", false},
    };
    // The whole text has to match, which explains the alternation rows: the pattern becomes
    // ".*microsoft-airport" or "asobo-airport.*", so the first name must end the text and the
    // second must begin it.
    for (const auto& c : cases) {
        EXPECT_EQ(gf_containsIcase(c.text, c.pattern), c.expected) << c.text << " / " << c.pattern;
    }
}

TEST(TextHelpers, ContainsIcaseSurvivesLongTexts)
{
    // std::regex crashed the process on such a text.
    std::string text(100000, 'x');
    // Placed at the very end, the word is found after the leading ".*" has passed all 100000
    // characters.
    text += "Airbus";
    EXPECT_TRUE(gf_containsIcase(text, "airbus"));
    EXPECT_FALSE(gf_containsIcase(text, "boeing"));
}
