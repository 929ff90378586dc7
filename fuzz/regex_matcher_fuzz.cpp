// The regular-expression matcher, whose expressions come from outside (the
// publisher aliases of the data base, names in the AI packages). Any input
// must compile or be refused, and match in bounded time without a deep stack.
// Short, simple inputs are also matched by std::regex, whose results the
// matcher promises to give: a difference is a finding.
//
// The input is the expression, a line end, then the text.

#include "fuzz_target.h"

#include "foundation/text/regex_matcher.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <regex>

namespace zfuzz {

namespace {

// std::regex backtracks: beyond these sizes it may take exponential time or a deep stack.
constexpr std::size_t compareExpressionBytes = 12;
constexpr std::size_t compareTextBytes = 12;

constexpr long compareRepeatLimit = 20;  // std::regex unrolls counted repeats and recurses through them
constexpr long compareQuantifiers = 2;   // nested repeats make std::regex's backtracking exponential

// Whether std::regex can match the expression soon and without a deep stack:
// few quantifiers, no counted repeat beyond the limit.
bool lf_comparable(std::string_view expression)
{
    long quantifiers = 0;
    for (const char c : expression) {
        quantifiers += c == '*' || c == '+' || c == '?' || c == '{' ? 1 : 0;
    }
    if (quantifiers > compareQuantifiers) {
        return false;
    }
    for (std::size_t i = expression.find('{'); i != std::string_view::npos; i = expression.find('{', i + 1)) {
        long number = 0;
        for (std::size_t k = i + 1; k < expression.size() && expression[k] != '}'; ++k) {
            const char c = expression[k];
            if (c >= '0' && c <= '9') {
                number = number * 10 + (c - '0');
                if (number > compareRepeatLimit) {
                    return false;
                }
            } else {
                number = 0;
            }
        }
    }
    return true;
}

[[noreturn]] void lf_differs(const char* what, std::string_view expression, std::string_view text)
{
    std::fprintf(stderr, "matcher and std::regex differ (%s) for /%.*s/ on \"%.*s\"\n", what,
                 static_cast<int>(expression.size()), expression.data(), static_cast<int>(text.size()), text.data());
    std::abort();
}

// Whether std::regex accepts the expression; the match and its groups when it does.
std::optional<std::smatch> lf_standard(const std::string& expression, const std::string& text, bool icase, bool& accepted)
{
    accepted = false;
    try {
        auto flags = std::regex::ECMAScript;
        if (icase) {
            flags |= std::regex::icase;
        }
        const std::regex re(expression, flags);
        accepted = true;
        std::smatch m;
        if (std::regex_match(text, m, re)) {
            return m;
        }
    } catch (const std::regex_error&) {
    }
    return std::nullopt;
}

void lf_compare(const std::string& expression, const std::string& text, bool icase,
                const std::optional<RegexMatcher>& matcher)
{
    bool accepted = false;
    const std::optional<std::smatch> standard = lf_standard(expression, text, icase, accepted);
    if (!accepted) {
        if (matcher) {
            lf_differs("accepted an expression std::regex refuses", expression, text);
        }
        return;
    }
    if (!matcher) {
        return;  // refused on purpose: a back-reference, or too many steps
    }
    std::vector<RegexMatcher::Group> groups;
    const bool matched = matcher->matchesWhole(text, groups);
    if (matched != standard.has_value()) {
        lf_differs("match", expression, text);
    }
    if (!matched) {
        return;
    }
    for (std::size_t k = 0; k < groups.size() && k + 1 < standard->size(); ++k) {
        const auto& sub = (*standard)[k + 1];
        if (sub.matched && sub.length() == 0 && !groups[k].matched()) {
            continue;  // an empty iteration of a repeat: the ECMAScript rule, which the matcher keeps
        }
        const bool same = groups[k].matched() == sub.matched &&
                          (!sub.matched || (groups[k].begin == static_cast<std::size_t>(sub.first - text.begin()) &&
                                            groups[k].end == static_cast<std::size_t>(sub.second - text.begin())));
        if (!same) {
            lf_differs("group", expression, text);
        }
    }
}

}  // namespace

std::vector<Seed> seeds()
{
    // Expressions of the program and of the matcher's tests.
    return {
        {"version", "(\\d+).(\\d+).(\\d+)\n10.4.3"},
        {"contains", ".*fslt.*\nFSLTL A320neo Air France"},
        {"alias", "(aig|AI Group)[ _-]?\\w*\nAIG_B738"},
        {"lookahead", "(?=a)[a-z]+(?!x)\nabc"},
        {"classes", "[^\\s\\d]{2,4}\\b.*$\nAB 12"},
    };
}

std::vector<std::string> dictionary()
{
    return {"(?:", "(?=", "(?!", "\\b", "\\B", "\\d", "\\w", "\\s", "[^", "{2,}", "{0,3}", "*?", "+?", "|", "^", "$",
            "\\1", "{65535}"};
}

void readInput(std::string_view input)
{
    static const bool cLocale = std::setlocale(LC_ALL, "C") != nullptr;
    (void)cLocale;
    const std::size_t cut = input.find('\n');
    const std::string expression(input.substr(0, cut));
    const std::string text(cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1));
    for (const bool icase : {false, true}) {
        const std::optional<RegexMatcher> matcher = RegexMatcher::compile(expression, icase);
        if (matcher) {
            std::vector<RegexMatcher::Group> groups;
            (void)matcher->matchesWhole(text, groups);
        }
        if (expression.size() <= compareExpressionBytes && text.size() <= compareTextBytes &&
            lf_comparable(expression)) {
            lf_compare(expression, text, icase, matcher);
        }
    }
}

}  // namespace zfuzz
