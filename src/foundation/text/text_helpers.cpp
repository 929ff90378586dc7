/*
 * Cuts texts into trimmed items and compares them, with ASCII letter rules of its own. The split
 * functions share one loop that yields views into the input; they differ in separator, container
 * and whether the items are copied. Views stay valid only as long as the text they were cut from,
 * while string results own their bytes.
 */
#include "foundation/text/text_helpers.h"

#include "foundation/text/regex_matcher.h"

#include <algorithm>

namespace {

// The blank set, tested by hand: the library's set searches call memchr once
// per character, and these run on every line of every package file.
bool lf_isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
// Capacity hints only; a text with more items makes the vector grow as usual.
constexpr std::size_t lf_commaReserve = 24;
constexpr std::size_t lf_semicolonReserve = 16;

// The items between separators, each trimmed, to add as views.
template <typename Add>
void lf_splitViews(std::string_view text, char separator, Add add)
{
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            // The rest is tested before it is trimmed: "a," ends with one item, but "a, " adds an
            // empty second one.
            if (start < text.size()) {
                add(gf_trimView(text.substr(start)));
            }
            return;
        }
        add(gf_trimView(text.substr(start, end - start)));
        start = end + 1;
    }
}

template <typename Container>
void lf_split(std::string_view text, char separator, Container& items)
{
    lf_splitViews(text, separator, [&](std::string_view item) { items.emplace_back(item); });
}

char lf_upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

std::string_view gf_trimView(std::string_view text)
{
    std::size_t first = 0;
    while (first < text.size() && lf_isBlank(text[first])) {
        ++first;
    }
    std::size_t end = text.size();
    // Stopping at first keeps an all-blank text from underflowing: both ends meet and the view is
    // empty.
    while (end > first && lf_isBlank(text[end - 1])) {
        --end;
    }
    return text.substr(first, end - first);
}

std::string gf_trim(std::string_view text)
{
    return std::string(gf_trimView(text));
}

std::vector<std::string_view> gf_splitCommaViews(std::string_view text)
{
    std::vector<std::string_view> items;
    lf_splitViews(text, ',', [&](std::string_view item) { items.push_back(item); });
    return items;
}

std::vector<std::string> gf_splitComma(std::string_view text)
{
    std::vector<std::string> items;
    items.reserve(lf_commaReserve);
    lf_split(text, ',', items);
    return items;
}

std::vector<std::string> gf_splitCommaNoReserve(std::string_view text)
{
    std::vector<std::string> items;
    lf_split(text, ',', items);
    return items;
}

std::list<std::string> gf_splitCommaToList(std::string_view text)
{
    std::list<std::string> items;
    lf_split(text, ',', items);
    return items;
}

std::vector<std::string> gf_splitSemicolon(std::string_view text)
{
    std::vector<std::string> items;
    items.reserve(lf_semicolonReserve);
    lf_split(text, ';', items);
    return items;
}

void gf_trimCommaList(std::string& text)
{
    if (std::none_of(text.begin(), text.end(), lf_isBlank)) {
        return;
    }
    std::string joined;
    bool first = true;
    // The items are copies, so text can be replaced afterwards. A flag, not an empty joined, marks
    // the first item: " ,a" must become ",a", not "a".
    for (const auto& item : gf_splitComma(text)) {
        if (!first) {
            joined += ',';
        }
        joined += item;
        first = false;
    }
    text = std::move(joined);
}

// The first colon alone ends the returned part: "a:b" gives "a" with out "b", and "a:b:c" gives
// "a" with out empty. out is cleared before text is read, so text must not be a view into out.
std::string gf_splitColon(std::string_view text, std::string& out)
{
    // out is always written, so a reused out never keeps an earlier value.
    out.clear();
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        return std::string(text);
    }
    const std::string_view rest = text.substr(colon + 1);
    if (rest.find(':') == std::string_view::npos) {
        out = std::string(rest);
    }
    return std::string(text.substr(0, colon));
}

std::string gf_unquote(std::string_view text)
{
    const std::size_t open = text.find('"');
    if (open == std::string_view::npos) {
        return std::string(text);
    }
    // The search starts behind the opening quote, so it cannot find that one again; two adjacent
    // quotes give an empty text.
    const std::size_t close = text.find('"', open + 1);
    if (close == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(open + 1, close - open - 1));
}

bool gf_equalsUpper(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Only b is raised, so a lower-case letter in a never matches: "AB" equals "ab", but "ab"
        // does not equal "AB".
        if (a[i] != lf_upper(b[i])) {
            return false;
        }
    }
    return true;
}

bool gf_equalsIcase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lf_upper(a[i]) != lf_upper(b[i])) {
            return false;
        }
    }
    return true;
}

bool gf_matchesWildcard(std::string_view s, std::string_view t)
{
    // The size test comes first because it guarantees that t is not empty, which back() needs.
    // "AB" matches "AB*" but not "AB".
    return t.size() == s.size() + 1 && t.back() == '*' && t.substr(0, s.size()) == s;
}

bool gf_containsIcase(std::string_view text, std::string_view pattern)
{
    std::string expression = ".*";
    expression += pattern;
    expression += ".*";
    const auto matcher = RegexMatcher::compile(expression, true);
    return matcher && matcher->matchesWhole(text);
}

std::string gf_asciiUpper(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper;
}
