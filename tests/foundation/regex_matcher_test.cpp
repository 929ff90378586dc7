/*
 * Tests the regex matcher against std::regex, which serves as the oracle. Random expressions are
 * glued together from grammar pieces, run through both engines on short random texts, and compared
 * for validity, match result and, where possible, group positions. The generators and the tests
 * share one random generator, so a test seeds it before drawing anything. Long texts, hostile
 * expressions and back references, where the two engines are meant to differ, have fixed cases of
 * their own.
 */
#include "foundation/text/regex_matcher.h"
#include "foundation/text/text_helpers.h"
#include "foundation/thread_rng.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

// std::regex as the reference, on inputs short enough for its recursion.
struct Reference {
    bool valid = false;
    bool matched = false;
    // Filled on a match only. Index 0 holds group 1, because the whole match m[0] is left out.
    std::vector<RegexMatcher::Group> groups;
};

Reference lf_reference(const std::string& expression, bool icase, const std::string& text)
{
    Reference r;
    try {
        auto flags = std::regex::ECMAScript;
        if (icase) {
            flags |= std::regex::icase;
        }
        const std::regex re(expression, flags);
        r.valid = true;
        std::smatch m;
        r.matched = std::regex_match(text, m, re);
        if (r.matched) {
            for (std::size_t g = 1; g < m.size(); ++g) {
                RegexMatcher::Group group;
                if (m[g].matched) {
                    // A group that took no part keeps the defaults of Group: for "(a)|b" on "b",
                    // group 1 is unmatched, and the matcher must report the same default places.
                    group.begin = static_cast<std::size_t>(m.position(g));
                    group.end = group.begin + static_cast<std::size_t>(m.length(g));
                }
                r.groups.push_back(group);
            }
        }
    } catch (const std::regex_error&) {
        // Resets the flag because the try block also covers regex_match, which may throw after
        // valid was set to true.
        r.valid = false;
    }
    return r;
}

// Looks for a backslash followed by 1 to 9, stepping over each escaped pair as a unit. In the
// three characters \\1 the first backslash escapes the second, so the 1 is a plain digit and the
// answer is false. \0 does not count.
bool lf_hasBackReference(const std::string& expression)
{
    for (std::size_t i = 0; i + 1 < expression.size(); ++i) {
        if (expression[i] == '\\') {
            if (expression[i + 1] >= '1' && expression[i + 1] <= '9') {
                return true;
            }
            ++i;
        }
    }
    return false;
}

std::string lf_pick(const std::vector<std::string>& from)
{
    return from[g_threadRng() % from.size()];
}

// Pieces of the grammar, valid and invalid, weighted towards texts that match.
std::string lf_randomExpression()
{
    static const std::vector<std::string> pieces = {
        "a", "b", "A", "B", "0", "1", "_", " ", "-", ".", "*", "+", "?", "??", "|", "(", ")", "(?:", "(?=", "(?!",
        "[", "]", "[^", "^", "$", "{", "}", "{2}", "{1,2}", "{0,}", "{2,1}", ",", "\\", "\\d", "\\w", "\\s",
        "\\D", "\\W", "\\S", "\\b", "\\B", "\\.", "\\n", "\\x41", "\\u0062", "\\cA", "\\0", "\\q",
        "[[:alpha:]]", "[[:upper:]]", "[[:digit:][:space:]]", "[[:bogus:]]", "[.a.]", "[=A=]", "[[.hyphen.]]",
        "[[=b=]]", "[a-z]", "[B-a]", "[--0]", "[\\w-]", "[\\d-z]", "[a-]", "[^ab]", "[]", "[^]", "\n", "\r",
        "a", "a", "b", "A", ".", ".*", "a*", "b?", "(a|b)", "(a)", "[ab]+"};
    while (true) {
        std::string expression;
        const int length = 1 + static_cast<int>(g_threadRng() % 5);
        for (int k = 0; k < length; ++k) {
            expression += lf_pick(pieces);
        }
        // A back reference can arise by chance when the lone backslash piece is followed by "1".
        // The matcher refuses those while std::regex may accept them, so such expressions are
        // drawn again.
        if (!lf_hasBackReference(expression)) {
            return expression;
        }
    }
}

std::string lf_randomText()
{
    // Repeats act as weights: "a" fills 3 of the 16 places. "\xC3" alone is not valid UTF-8, so
    // the engines are compared on raw bytes. Lengths run from 0 to 4, which includes the empty
    // text.
    static const std::vector<std::string> letters = {"a", "a", "a", "b", "b", "A", "B", "0", "1", "_",
                                                     " ", "-", ".", "\n", "\r", "\xC3"};
    std::string text;
    const int length = static_cast<int>(g_threadRng() % 5);
    for (int k = 0; k < length; ++k) {
        text += lf_pick(letters);
    }
    return text;
}

}  // namespace

// The matcher stands in for std::regex: the same expressions are accepted, the
// same texts match and the groups capture the same places. Random expressions
// and texts, compared with std::regex itself.
TEST(RegexMatcher, AgreesWithStdRegexOnRandomExpressions)
{
    // The fixed seed repeats the same draws on each run, so a reported expression can be
    // reproduced. Adding or reordering draws changes the cases that follow.
    g_threadRng.seed(20260115);
    int compared = 0;
    int matched = 0;
    for (int round = 0; round < 4000; ++round) {
        const std::string expression = lf_randomExpression();
        const bool icase = g_threadRng() % 2 == 0;
        const auto matcher = RegexMatcher::compile(expression, icase);
        for (int t = 0; t < 6; ++t) {
            const std::string text = lf_randomText();
            const Reference ref = lf_reference(expression, icase, text);
            ASSERT_EQ(matcher.has_value(), ref.valid) << "expression /" << expression << "/";
            if (!ref.valid) {
                // Validity does not depend on the text, so further texts would add nothing for a
                // refused expression.
                break;
            }
            std::vector<RegexMatcher::Group> groups;
            ASSERT_EQ(matcher->matchesWhole(text, groups), ref.matched)
                << "expression /" << expression << "/ icase " << icase << " text \"" << text << "\"";
            ASSERT_EQ(matcher->matchesWhole(text), ref.matched);
            // Expressions containing "(?" are compared by match result alone. This also covers a
            // "(" piece that happens to be followed by a "?" piece.
            if (ref.matched && expression.find("(?") == std::string::npos) {
                ASSERT_EQ(groups.size(), ref.groups.size());
                for (std::size_t g = 0; g < groups.size(); ++g) {
                    EXPECT_EQ(groups[g].begin, ref.groups[g].begin)
                        << "group " << g + 1 << " of /" << expression << "/ on \"" << text << "\"";
                    EXPECT_EQ(groups[g].end, ref.groups[g].end);
                }
            }
            matched += ref.matched ? 1 : 0;
            ++compared;
        }
    }
    // The random cases must reach both answers often enough to mean something.
    EXPECT_GT(compared, 2000);
    EXPECT_GT(matched, 300);
}

TEST(RegexMatcher, ContainsIcaseAgreesWithStdRegex)
{
    g_threadRng.seed(7);
    int matched = 0;
    for (int round = 0; round < 3000; ++round) {
        const std::string pattern = lf_randomExpression();
        const std::string text = lf_randomText();
        // The pattern goes between the two ".*" without a group, so an alternation splits the
        // whole: "a|b" becomes ".*a|b.*", which does not match "a0". Since "." stops at line
        // breaks, "a" is not found in "a\n" either. gf_containsIcase has to agree on both.
        const Reference ref = lf_reference(".*" + pattern + ".*", true, text);
        // An invalid pattern must simply give false.
        ASSERT_EQ(gf_containsIcase(text, pattern), ref.valid && ref.matched)
            << "pattern /" << pattern << "/ text \"" << text << "\"";
        matched += ref.matched ? 1 : 0;
    }
    EXPECT_GT(matched, 300);
}

TEST(RegexMatcher, LongTextsAndHostileExpressionsStayCheap)
{
    // std::regex recurses per character here and overflows the stack.
    const std::string longText(200000, 'a');
    const auto anything = RegexMatcher::compile(".*a.*", true);
    ASSERT_TRUE(anything);
    EXPECT_TRUE(anything->matchesWhole(longText));

    // Exponential for a backtracker, linear here.
    const auto nested = RegexMatcher::compile("(a*)*b", false);
    ASSERT_TRUE(nested);
    // There is no b to end on, so a backtracker would try every way of splitting the 5000 letters
    // between the two stars.
    EXPECT_FALSE(nested->matchesWhole(std::string(5000, 'a')));

    // Deep nesting and huge counts are refused instead of exhausting memory.
    EXPECT_FALSE(RegexMatcher::compile(std::string(100000, '(') + std::string(100000, ')'), false));
    EXPECT_FALSE(RegexMatcher::compile("a{1000000}", false));
    // The body is empty, so the refusal must depend on the count and not on how much text the
    // repeat could consume.
    EXPECT_FALSE(RegexMatcher::compile("(?:){1000000}", false));
    EXPECT_TRUE(RegexMatcher::compile("a{1000}", false));
}

TEST(RegexMatcher, BackReferencesAreRefused)
{
    // std::regex accepts this one, as group 1 exists, so the refusal is a deliberate difference
    // between the engines.
    EXPECT_FALSE(RegexMatcher::compile("(a)\\1", false));
    EXPECT_FALSE(RegexMatcher::compile("\\1", false));
}
