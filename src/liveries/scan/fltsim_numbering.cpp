/*
 * Checks that the header numbers of a file, once sorted, run 0, 1, 2 and so on without gap or
 * repeat. Sorting first makes the order of the sections in the file irrelevant, and the first
 * mismatch ends the check with a report.
 */
#include "liveries/scan/fltsim_numbering.h"

#include "foundation/log.h"
#include "liveries/scan/scan_reports.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

namespace {

constexpr int lf_malformedNumber = 10000;

}  // namespace

bool gf_checkFltsimNumbers(const std::vector<BracketLine>& brackets, const std::filesystem::path& file)
{
    std::vector<int> numbers;
    for (const BracketLine& b : brackets) {
        if (b.number.empty()) {
            continue;
        }
        int number = 0;
        const auto [end, error] = std::from_chars(b.number.data(), b.number.data() + b.number.size(), number);
        if (error != std::errc() || end != b.number.data() + b.number.size()) {
            gf_logWarning(fmt::format("fltsim num {} incorrect", b.line));
            return false;
        }
        numbers.push_back(number);
    }
    if (numbers.empty()) {
        gf_reportNoFltsimSection(file.string());
        return true;
    }
    std::sort(numbers.begin(), numbers.end());
    int expected = 0;
    for (const int number : numbers) {
        // The numbers 0, 1, 1 fail at the second 1, where 2 is expected. As 10000 sorts behind
        // smaller numbers, a gap among those is reported first.
        if (number != expected) {
            const std::string what = number == lf_malformedNumber
                                         ? std::string("a [fltsim.] section without a number")
                                         : fmt::format("non-consecutive [fltsim.x] numbers at .x={}", number);
            gf_reportInvalidCfg(file.string() + " contains " + what);
            return false;
        }
        ++expected;
    }
    return true;
}
