#pragma once
// Regular expressions in the ECMAScript grammar, matched by a Pike machine: the
// time grows with text length times expression length and the stack stays flat,
// so neither a long text nor a hostile expression can crash the program the way
// std::regex's recursive backtracking does. Expressions come from outside (the
// publisher aliases of the downloaded data base).
//
// It accepts exactly the expressions that libstdc++'s std::regex accepts in the
// ECMAScript grammar under the "C" locale (ASCII classes and case folding, byte
// by byte) and gives the same match results, with two exceptions: a
// back-reference (\1) makes compile() fail, and an expression that expands to
// more than maxInstructions steps (large counted repeats) fails as well. Its
// capture groups are std::regex's too, except that a group inside a repeat
// that only ever matched empty ("()*" on "") takes no part, as ECMAScript
// says; std::regex reports it as an empty match.

#include <bitset>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

class RegexMatcher {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    static constexpr std::size_t maxInstructions = 100000;

    // A capture group's place in the text; npos when the group took no part.
    struct Group {
        std::size_t begin = npos;
        std::size_t end = npos;
        bool matched() const { return begin != npos; }
    };

    // nullopt when the expression is invalid or uses what this matcher lacks.
    static std::optional<RegexMatcher> compile(std::string_view expression, bool ignoreCase);

    // True when the whole text matches (std::regex_match).
    bool matchesWhole(std::string_view text) const;
    // The same, filling groups[0..groupCount) with capture groups 1..n of the
    // match that std::regex would report.
    bool matchesWhole(std::string_view text, std::vector<Group>& groups) const;

    std::size_t groupCount() const { return groupCount_; }

private:
    enum class Op : unsigned char {
        byteSet,          // x: index into sets_
        split,            // try x first, then y
        jump,             // x
        save,             // x: capture slot
        textBegin,
        textEnd,
        wordBoundary,
        notWordBoundary,
        lookahead,        // x: program of the body
        negativeLookahead,
        match,
    };
    struct Instruction {
        Op op;
        int x = 0;
        int y = 0;
    };
    using Program = std::vector<Instruction>;
    using ByteSet = std::bitset<256>;

    friend class RegexCompiler;
    friend class RegexRun;

    std::vector<Program> programs_;  // 0 is the expression, the others lookahead bodies
    std::vector<ByteSet> sets_;
    std::size_t groupCount_ = 0;
};
