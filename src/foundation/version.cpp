/*
 * Reads a version in two tries: three numbers that fill the whole text, then, only if that pattern
 * does not match, a JSON object. Both tries write major, minor and patch in this order and return
 * at the first one that cannot be read, so the result is the good fields followed by zeros.
 */
#include "foundation/version.h"

#include "foundation/text/number_text.h"
#include "foundation/text/regex_matcher.h"

#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

namespace {

// The "." stands for any one character, as it always has in version texts.
constexpr std::string_view lf_versionPattern = R"((\d+).(\d+).(\d+))";

// A JSON member as an int: numbers truncated toward zero, booleans 1 and 0;
// nullopt when missing, of another type or out of range.
std::optional<int> lf_member(const nlohmann::json& object, const char* name)
{
    const auto it = object.find(name);
    if (it == object.end()) {
        return std::nullopt;
    }
    const nlohmann::json& v = *it;
    if (v.is_boolean()) {
        return v.get<bool>() ? 1 : 0;
    }
    // Unsigned has to come before the integer test, which is true for unsigned numbers as well: a
    // value above the int64 range would be converted there and could slip through the range check.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        return u <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? std::optional<int>(static_cast<int>(u))
                                                                                 : std::nullopt;
    }
    if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
            return std::nullopt;
        }
        return static_cast<int>(i);
    }
    if (v.is_number_float()) {
        const double d = std::trunc(v.get<double>());
        // The negated form also refuses NaN, for which both comparisons are false. The check must
        // precede the cast, since converting a double outside the int range is undefined. 10.9 has
        // already become 10 here.
        if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max())) {
            return std::nullopt;
        }
        return static_cast<int>(d);
    }
    return std::nullopt;
}

}  // namespace

Version Version::parse(std::string_view text)
{
    Version v;
    // The CR goes before the test for emptiness, so a line holding only a CR gives 0.0.0 too.
    if (!text.empty() && text.back() == '\r') {
        text.remove_suffix(1);
    }
    if (text.empty()) {
        return v;
    }
    // Compiled on the first call that gets here and kept for later ones; the language makes this
    // initialization safe between threads.
    static const RegexMatcher matcher = *RegexMatcher::compile(lf_versionPattern, false);
    std::vector<RegexMatcher::Group> groups;
    if (matcher.matchesWhole(text, groups)) {
        int* fields[] = {&v.major, &v.minor, &v.patch};
        for (std::size_t k = 0; k < 3; ++k) {
            // The groups are offsets into text, and group 0 is the first bracket, not the whole
            // match.
            const auto n = gf_parseInt32(text.substr(groups[k].begin, groups[k].end - groups[k].begin));
            if (!n) {
                // Once the pattern has matched, a refused number ends the parse without a JSON
                // try: if only the third of "10.4.x" is refused, the result is 10.4.0.
                return v;
            }
            *fields[k] = *n;
        }
        return v;
    }
    // The false switches exceptions off: malformed JSON comes back as a discarded value, which the
    // next test catches.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        return v;
    }
    const std::pair<const char*, int*> members[] = {{"major", &v.major}, {"minor", &v.minor}, {"patch", &v.patch}};
    for (const auto& [name, field] : members) {
        const auto n = lf_member(json, name);
        if (!n) {
            return v;
        }
        *field = *n;
    }
    return v;
}

std::string Version::toString() const
{
    return fmt::format("{}.{}.{}", major, minor, patch);
}

std::string Version::asString() const
{
    return toString();
}
