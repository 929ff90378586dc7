#pragma once
// Splitting, trimming and matching of texts. Texts are UTF-8; character classes
// and letter cases are ASCII only. The blank set is blank, tab, LF and CR.

#include <list>
#include <string>
#include <string_view>
#include <vector>

// A copy without leading and trailing blank-set characters.
std::string gf_trim(std::string_view text);
// The same as a view into text.
std::string_view gf_trimView(std::string_view text);

// The items between "," separators, each trimmed; an empty item counts, except
// after the last separator, where the rest counts only when it is not empty:
// "a,b," gives a, b; "a,,b" gives a, "", b; "" gives nothing.
std::vector<std::string> gf_splitComma(std::string_view text);
// The same items as views into text, for readers of long lists that copy few.
std::vector<std::string_view> gf_splitCommaViews(std::string_view text);
std::vector<std::string> gf_splitCommaNoReserve(std::string_view text);
std::list<std::string> gf_splitCommaToList(std::string_view text);
// The same with ";" as separator.
std::vector<std::string> gf_splitSemicolon(std::string_view text);
// When the text holds a blank-set character: its comma items, trimmed, joined by ",".
void gf_trimCommaList(std::string& text);
// The part before the first ":"; out := the part after it when no second ":"
// follows, else "". Without ":" the whole text, with out "".
std::string gf_splitColon(std::string_view text, std::string& out);
// The text between the first two double quotes; without any, the whole text;
// with only one, "".
std::string gf_unquote(std::string_view text);

// A copy with the letters a to z in upper case; every other byte as it is.
std::string gf_asciiUpper(std::string_view text);
// a equals b with b's ASCII letters in upper case (callers pass a in upper case).
bool gf_equalsUpper(std::string_view a, std::string_view b);
// a and b are equal when ASCII letter case is ignored.
bool gf_equalsIcase(std::string_view a, std::string_view b);
// t equals s followed by "*" (a static aircraft's callsign).
bool gf_matchesWildcard(std::string_view s, std::string_view t);
// The pattern, an ECMAScript regular expression with letter case ignored,
// matches the text as ".*" + pattern + ".*" (so it cannot span CR or LF); an
// invalid pattern gives false. Never recurses over the text, so any length is safe.
bool gf_containsIcase(std::string_view text, std::string_view pattern);
