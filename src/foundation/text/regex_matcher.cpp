/*
 * Compiles an ECMAScript expression into small instruction programs and matches whole texts
 * against them without backtracking. RegexMatcher::compile runs a RegexCompiler, which takes
 * tokens from a Scanner, builds a tree of Nodes and lays it out: program 0 for the expression, a
 * further program for each lookahead body. matchesWhole then starts a RegexRun, which moves all
 * live threads through the text together, one byte at a time, so an instruction is entered at most
 * once per position. A refused expression travels as a Refused exception up to compile, which
 * turns it into nullopt.
 */
#include "foundation/text/regex_matcher.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

// The scanner and the parser follow the order in which libstdc++ reads an
// ECMAScript expression, so that the same texts are accepted and refused; the
// "C" locale rules for classes and case are spelled out below.

namespace {

// The parser and the layout call themselves for each level, so this bounds the call stack. The
// outermost expression counts as one level, which leaves 999 for groups and lookaheads.
constexpr int lf_maxNesting = 1000;  // groups and lookaheads inside each other

// The expression is refused (invalid, or a construct we do not offer).
struct Refused {};

// ---- "C" locale character classes --------------------------------------------

enum ClassBit : std::uint16_t {
    upperBit = 1 << 0,
    lowerBit = 1 << 1,
    alphaBit = 1 << 2,
    digitBit = 1 << 3,
    xdigitBit = 1 << 4,
    spaceBit = 1 << 5,
    printBit = 1 << 6,
    cntrlBit = 1 << 7,
    punctBit = 1 << 8,
    blankBit = 1 << 9,
    underBit = 1 << 10,  // '_' as part of \w
};

// Bytes from 128 up get no bit, so they are in no class and only the negated forms such as \W and
// \D accept them. underBit is not set here; lf_inClass deals with it.
std::uint16_t lf_classBits(unsigned char c)
{
    std::uint16_t bits = 0;
    if (c >= 'A' && c <= 'Z') {
        bits |= upperBit | alphaBit;
    }
    if (c >= 'a' && c <= 'z') {
        bits |= lowerBit | alphaBit;
    }
    if (c >= '0' && c <= '9') {
        bits |= digitBit | xdigitBit;
    }
    if ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')) {
        bits |= xdigitBit;
    }
    if ((c >= 9 && c <= 13) || c == ' ') {
        bits |= spaceBit;
    }
    if (c == '\t' || c == ' ') {
        bits |= blankBit;
    }
    if (c < 32 || c == 127) {
        bits |= cntrlBit;
    }
    if (c >= 32 && c <= 126) {
        bits |= printBit;
    }
    // Uses the letter and digit bits set above, so this test has to come after them.
    if (c >= 33 && c <= 126 && (bits & (alphaBit | digitBit)) == 0) {
        bits |= punctBit;
    }
    return bits;
}

// One shared bit is enough, so a mask is a union of classes. '_' is neither a letter nor a digit
// and belongs to \w only through underBit.
bool lf_inClass(unsigned char c, std::uint16_t mask)
{
    if ((lf_classBits(c) & mask & ~underBit) != 0) {
        return true;
    }
    return (mask & underBit) != 0 && c == '_';
}

char lf_lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

char lf_upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The same set as \w, so that \b and \w agree on what a word is.
bool lf_isWordChar(unsigned char c)
{
    return lf_inClass(c, alphaBit | digitBit | underBit);
}

// The mask of a class name ("alpha", "d", ...); 0 when unknown.
std::uint16_t lf_classMask(std::string_view name, bool ignoreCase)
{
    // Lower-casing lets \D, \W and \S find the entries of d, w and s; the callers look at the
    // original letter to see the negation.
    std::string lowered;
    for (char c : name) {
        lowered += lf_lower(c);
    }
    struct NamedClass {
        const char* name;
        std::uint16_t mask;
    };
    static constexpr NamedClass classes[] = {
        {"d", digitBit},
        {"w", alphaBit | digitBit | underBit},
        {"s", spaceBit},
        {"alnum", alphaBit | digitBit},
        {"alpha", alphaBit},
        {"blank", blankBit},
        {"cntrl", cntrlBit},
        {"digit", digitBit},
        {"graph", alphaBit | digitBit | punctBit},
        {"lower", lowerBit},
        {"print", printBit},
        {"punct", punctBit},
        {"space", spaceBit},
        {"upper", upperBit},
        {"xdigit", xdigitBit},
    };
    for (const auto& c : classes) {
        if (lowered == c.name) {
            // Without regard to case, [[:upper:]] and [[:lower:]] both have to accept every
            // letter. They are the only entries with these two bits.
            if (ignoreCase && (c.mask & (lowerBit | upperBit)) != 0) {
                return alphaBit;
            }
            return c.mask;
        }
    }
    return 0;
}

// The POSIX names of the portable character set, indexed by character code.
std::optional<char> lf_collatingElement(std::string_view name)
{
    static constexpr std::array<const char*, 128> names = {
        "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "alert", "backspace", "tab", "newline", "vertical-tab",
        "form-feed", "carriage-return", "SO", "SI", "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB", "CAN",
        "EM", "SUB", "ESC", "IS4", "IS3", "IS2", "IS1", "space", "exclamation-mark", "quotation-mark",
        "number-sign", "dollar-sign", "percent-sign", "ampersand", "apostrophe", "left-parenthesis",
        "right-parenthesis", "asterisk", "plus-sign", "comma", "hyphen", "period", "slash", "zero", "one", "two",
        "three", "four", "five", "six", "seven", "eight", "nine", "colon", "semicolon", "less-than-sign",
        "equals-sign", "greater-than-sign", "question-mark", "commercial-at", "A", "B", "C", "D", "E", "F", "G",
        "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
        "left-square-bracket", "backslash", "right-square-bracket", "circumflex", "underscore", "grave-accent",
        "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t", "u",
        "v", "w", "x", "y", "z", "left-curly-bracket", "vertical-line", "right-curly-bracket", "tilde", "DEL",
    };
    // The comparison is exact: [.hyphen.] gives '-', while [.-.] has no entry and ends in a
    // refusal. Letters are listed under themselves, digits under their words, such as "zero".
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (name == names[i]) {
            return static_cast<char>(i);
        }
    }
    return std::nullopt;
}

// ---- Scanner -----------------------------------------------------------------

enum class Token {
    ordChar,
    hexNum,
    anyChar,
    backref,
    quotedClass,
    bracketBegin,
    bracketNegBegin,
    bracketEnd,
    bracketDash,
    charClassName,
    collatingSymbol,
    equivalenceClass,
    groupBegin,
    groupNoCaptureBegin,
    lookaheadBegin,
    groupEnd,
    intervalBegin,
    intervalEnd,
    comma,
    count,
    star,
    plus,
    opt,
    alternative,
    lineBegin,
    lineEnd,
    wordBound,
    eof,
};

// Keeps one token ready: the constructor reads the first and advance() replaces it by the next.
// What a character means depends on the state, so '-' or ',' is a token of its own only inside
// brackets or braces.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) { advance(); }

    Token token = Token::eof;
    // The token's text where it has one: the character of an ordChar, the digits of a count,
    // hexNum or backref, the letter of a quotedClass, the name inside [: :], [. .] or [= =], and
    // "p" or "n" for the plain or negated form of a lookahead or word boundary.
    std::string value;

    void advance()
    {
        // The end inside an open bracket or brace gives eof as well; the parser refuses it there,
        // because it asks for the closing token.
        if (at_ == text_.size()) {
            token = Token::eof;
            return;
        }
        switch (state_) {
        case State::normal:
            scanNormal();
            break;
        case State::bracket:
            scanBracket();
            break;
        case State::brace:
            scanBrace();
            break;
        }
    }

private:
    // '[' and '{' leave the normal state, ']' and '}' restore it. The change happens while the
    // token is scanned, so the following token is already read by the new rules.
    enum class State { normal, bracket, brace };

    bool atEnd() const { return at_ == text_.size(); }
    char next() { return text_[at_++]; }
    void set(Token t, std::string v = {})
    {
        token = t;
        value = std::move(v);
    }

    void scanNormal()
    {
        const char c = next();
        static constexpr std::string_view special = "^$\\.*+?()[]{}|";
        if (special.find(c) == std::string_view::npos) {
            set(Token::ordChar, std::string(1, c));
            return;
        }
        switch (c) {
        case '\\':
            if (atEnd()) {
                throw Refused{};
            }
            eatEscape();
            return;
        case '(':
            // After "(?" only ':', '=' and '!' are accepted, so lookbehind and named groups are
            // refused here.
            if (!atEnd() && text_[at_] == '?') {
                ++at_;
                if (atEnd()) {
                    throw Refused{};
                }
                const char kind = next();
                if (kind == ':') {
                    set(Token::groupNoCaptureBegin);
                } else if (kind == '=') {
                    set(Token::lookaheadBegin, "p");
                } else if (kind == '!') {
                    set(Token::lookaheadBegin, "n");
                } else {
                    throw Refused{};
                }
            } else {
                set(Token::groupBegin);
            }
            return;
        case ')':
            set(Token::groupEnd);
            return;
        case '[':
            state_ = State::bracket;
            // '^' negates only directly behind '['; later in the bracket it is an ordinary
            // character.
            if (!atEnd() && text_[at_] == '^') {
                ++at_;
                set(Token::bracketNegBegin);
            } else {
                set(Token::bracketBegin);
            }
            return;
        case '{':
            state_ = State::brace;
            set(Token::intervalBegin);
            return;
        // A closing bracket or brace with no opening one stands for itself, whereas a lone '{'
        // starts an interval and is refused when no count follows.
        case ']':
        case '}':
            set(Token::ordChar, std::string(1, c));
            return;
        case '^':
            set(Token::lineBegin);
            return;
        case '$':
            set(Token::lineEnd);
            return;
        case '.':
            set(Token::anyChar);
            return;
        case '*':
            set(Token::star);
            return;
        case '+':
            set(Token::plus);
            return;
        case '?':
            set(Token::opt);
            return;
        default:  // '|'
            set(Token::alternative);
            return;
        }
    }

    // ']' closes even as the first character, so [] is an empty set that matches no byte and [^]
    // one that matches any byte, line ends included.
    void scanBracket()
    {
        const char c = next();
        if (c == '-') {
            set(Token::bracketDash);
        } else if (c == '[') {
            if (atEnd()) {
                throw Refused{};
            }
            const char kind = text_[at_];
            // "[" starts a named term only before '.', ':' or '='; otherwise it is a literal '[',
            // as in [[a].
            if (kind == '.' || kind == ':' || kind == '=') {
                ++at_;
                eatClassName(kind);
                // Sets the token alone, since eatClassName has already stored the name in value.
                token = kind == '.' ? Token::collatingSymbol
                                    : (kind == ':' ? Token::charClassName : Token::equivalenceClass);
            } else {
                set(Token::ordChar, "[");
            }
        } else if (c == ']') {
            set(Token::bracketEnd);
            state_ = State::normal;
        } else if (c == '\\') {
            eatEscape();
        } else {
            set(Token::ordChar, std::string(1, c));
        }
    }

    void scanBrace()
    {
        const char c = next();
        if (c >= '0' && c <= '9') {
            std::string digits(1, c);
            // Takes the whole run of digits, so a count is one token. A space or any other
            // character between the braces is refused.
            while (!atEnd() && text_[at_] >= '0' && text_[at_] <= '9') {
                digits += next();
            }
            set(Token::count, std::move(digits));
        } else if (c == ',') {
            set(Token::comma);
        } else if (c == '}') {
            state_ = State::normal;
            set(Token::intervalEnd);
        } else {
            throw Refused{};
        }
    }

    void eatEscape()
    {
        if (atEnd()) {
            throw Refused{};
        }
        // Tries the control characters first, then the letters with a meaning of their own;
        // whatever remains stands for itself, so \. is a dot and \q is a q.
        const char c = next();
        static constexpr std::pair<char, char> escapes[] = {{'0', '\0'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},
                                                            {'r', '\r'}, {'t', '\t'}, {'v', '\v'}};
        for (const auto& [letter, meaning] : escapes) {
            // \b is a backspace only inside brackets and a word boundary elsewhere. \0 is found in
            // this table, so it does not reach the back reference branch: \01 is a NUL followed by
            // '1'.
            if (letter == c && (c != 'b' || state_ == State::bracket)) {
                set(Token::ordChar, std::string(1, meaning));
                return;
            }
        }
        if (c == 'b' || c == 'B') {
            set(Token::wordBound, c == 'b' ? "p" : "n");
        } else if (std::string_view("dDsSwW").find(c) != std::string_view::npos) {
            set(Token::quotedClass, std::string(1, c));
        } else if (c == 'c') {
            // libstdc++ takes the letter after \c as itself.
            if (atEnd()) {
                throw Refused{};
            }
            set(Token::ordChar, std::string(1, next()));
        } else if (c == 'x' || c == 'u') {
            std::string digits;
            for (int k = 0; k < (c == 'x' ? 2 : 4); ++k) {
                if (atEnd() || (lf_classBits(static_cast<unsigned char>(text_[at_])) & xdigitBit) == 0) {
                    throw Refused{};
                }
                digits += next();
            }
            set(Token::hexNum, std::move(digits));
        } else if (c >= '0' && c <= '9') {
            std::string digits(1, c);
            while (!atEnd() && text_[at_] >= '0' && text_[at_] <= '9') {
                digits += next();
            }
            set(Token::backref, std::move(digits));
        } else {
            set(Token::ordChar, std::string(1, c));
        }
    }

    // "[:name:]" after its "[:" : the name, then the kind letter and "]".
    void eatClassName(char kind)
    {
        std::string name;
        // The name runs to the next kind character, which a ']' must follow at once. [:alpha]
        // without its second colon therefore runs on and is refused.
        while (!atEnd() && text_[at_] != kind) {
            name += next();
        }
        // The order of the tests matters: each next() moves on by one character and may only run
        // after atEnd() has said no.
        if (atEnd() || next() != kind || atEnd() || next() != ']') {
            throw Refused{};
        }
        value = std::move(name);
    }

    std::string_view text_;
    std::size_t at_ = 0;
    State state_ = State::normal;
};

// ---- Syntax tree ---------------------------------------------------------------

enum class Assertion { textBegin, textEnd, wordBoundary, notWordBoundary };

// One struct serves all kinds; the comments name the kind that uses a field. Children are indexes
// into nodes_, not pointers, because that vector moves its elements when it grows. A child is
// added before its parent, so its index is smaller.
struct Node {
    enum class Kind { empty, byteSet, sequence, alternation, repeat, group, assertion, lookahead };
    Kind kind = Kind::empty;
    std::vector<int> children;
    // Index into the matcher's sets_.
    int set = 0;                  // byteSet
    long min = 0;                 // repeat
    long max = 0;                 // repeat; -1 without limit
    bool greedy = true;           // repeat
    int group = 0;                // group number, from 1
    Assertion assertion{};        // assertion
    bool negative = false;        // lookahead
};

long lf_countValue(const std::string& digits)
{
    long v = 0;
    for (char c : digits) {
        // Capped at every step, so a long run of digits cannot overflow. A capped count is one
        // more than the instruction budget, and since every copy costs at least one step, the
        // layout is certain to refuse it.
        v = std::min<long>(v * 10 + (c - '0'), static_cast<long>(RegexMatcher::maxInstructions) + 1);
    }
    return v;
}

}  // namespace

// Parses an expression into a tree, then lays the tree out as programs.
class RegexCompiler {
public:
    // The scanner reads its first token here, so construction can already throw Refused, for
    // example for "(?".
    RegexCompiler(std::string_view expression, bool ignoreCase, RegexMatcher& out)
        : scanner_(expression), ignoreCase_(ignoreCase), out_(out)
    {
    }

    void run()
    {
        const int root = disjunction();
        // Parsing stops at the first token that fits nowhere, such as an unmatched ')' or a
        // leading '*'. Without this test the rest of the expression would be dropped silently.
        if (!take(Token::eof)) {
            throw Refused{};
        }
        out_.groupCount_ = static_cast<std::size_t>(groupCount_);
        // Created before the layout starts, so the main program has index 0, where RegexRun::whole
        // looks for it; lookahead bodies are appended behind it.
        out_.programs_.emplace_back();
        emit(root, 0);
        push(0, {RegexMatcher::Op::match});
    }

private:
    using Op = RegexMatcher::Op;

    // Takes the token only if it is the one asked for. Its text is copied to value_ before
    // advance() overwrites it and stays there until the next successful take, so callers use
    // value_ before they take again.
    bool take(Token t)
    {
        if (scanner_.token != t) {
            return false;
        }
        value_ = scanner_.value;
        scanner_.advance();
        return true;
    }

    int add(Node node)
    {
        nodes_.push_back(std::move(node));
        return static_cast<int>(nodes_.size()) - 1;
    }

    int addSet(const RegexMatcher::ByteSet& set)
    {
        out_.sets_.push_back(set);
        Node n;
        n.kind = Node::Kind::byteSet;
        n.set = static_cast<int>(out_.sets_.size()) - 1;
        return add(std::move(n));
    }

    // With ignoreCase both sides of a comparison pass through here, which makes 'A' and 'a' equal.
    char translate(char c) const { return ignoreCase_ ? lf_lower(c) : c; }

    int disjunction()
    {
        // Each group and lookahead comes back through this method, so the count follows the
        // recursion. It is not lowered after a throw, since the compiler is then given up.
        if (++nesting_ > lf_maxNesting) {
            throw Refused{};
        }
        std::vector<int> options{alternative()};
        while (take(Token::alternative)) {
            options.push_back(alternative());
        }
        --nesting_;
        // A single option needs no alternation node, which saves a split and a jump in the
        // program.
        if (options.size() == 1) {
            return options.front();
        }
        Node n;
        n.kind = Node::Kind::alternation;
        n.children = std::move(options);
        return add(std::move(n));
    }

    int alternative()
    {
        Node n;
        n.kind = Node::Kind::sequence;
        while (true) {
            // Assertions are tried first and get no quantifier. In "^*" or "(?=a)*" the star is
            // therefore left over, the sequence ends there and run() refuses the expression.
            if (const auto a = assertion()) {
                n.children.push_back(*a);
            } else if (auto atom_ = atom()) {
                int piece = *atom_;
                int repeats = 0;
                // Quantifiers can be stacked: in "a{2}{3}" the second wraps the repeat made by the
                // first, giving six copies. The limit bounds the depth of the tree, which emit()
                // walks recursively.
                while (quantifier(piece)) {
                    if (++repeats > lf_maxNesting) {
                        throw Refused{};
                    }
                }
                n.children.push_back(piece);
            } else {
                break;
            }
        }
        // An empty option is legal, as in "a|" or "()", and becomes a node that emits nothing.
        if (n.children.empty()) {
            return add(Node{});
        }
        return add(std::move(n));
    }

    std::optional<int> assertion()
    {
        Node n;
        n.kind = Node::Kind::assertion;
        if (take(Token::lineBegin)) {
            n.assertion = Assertion::textBegin;
        } else if (take(Token::lineEnd)) {
            n.assertion = Assertion::textEnd;
        } else if (take(Token::wordBound)) {
            n.assertion = value_ == "n" ? Assertion::notWordBoundary : Assertion::wordBoundary;
        } else if (take(Token::lookaheadBegin)) {
            n.kind = Node::Kind::lookahead;
            n.negative = value_ == "n";
            // Groups in the body take part in the numbering, so later groups keep their expected
            // numbers, but they report no positions: bodies run without slots.
            n.children.push_back(disjunction());
            if (!take(Token::groupEnd)) {
                throw Refused{};
            }
        } else {
            return std::nullopt;
        }
        return add(std::move(n));
    }

    // Replaces piece by a repeat node around it and returns true; returns false and leaves piece
    // alone when no quantifier follows.
    bool quantifier(int& piece)
    {
        Node n;
        n.kind = Node::Kind::repeat;
        if (take(Token::star)) {
            n.min = 0, n.max = -1;
        } else if (take(Token::plus)) {
            n.min = 1, n.max = -1;
        } else if (take(Token::opt)) {
            n.min = 0, n.max = 1;
        } else if (take(Token::intervalBegin)) {
            if (!take(Token::count)) {
                throw Refused{};
            }
            n.min = lf_countValue(value_);
            // {3} gives 3 to 3, {2,5} gives 2 to 5 and {2,} gives 2 with -1 for no limit. {,5} has
            // no first count and is refused above.
            n.max = n.min;
            if (take(Token::comma)) {
                n.max = take(Token::count) ? lf_countValue(value_) : -1;
            }
            if (!take(Token::intervalEnd)) {
                throw Refused{};
            }
        } else {
            return false;
        }
        n.greedy = !take(Token::opt);
        if (n.max != -1 && n.max < n.min) {
            throw Refused{};
        }
        n.children.push_back(piece);
        piece = add(std::move(n));
        return true;
    }

    std::optional<char> tryChar()
    {
        if (take(Token::ordChar)) {
            return value_[0];
        }
        if (take(Token::hexNum)) {
            // Narrowed to a byte, as libstdc++ does for \u on char text.
            return static_cast<char>(std::stol(value_, nullptr, 16));
        }
        return std::nullopt;
    }

    // Returns the node of one quantifiable piece, or nullopt at a token that starts none. That is
    // how ')', '|' and the end of the expression close a sequence.
    std::optional<int> atom()
    {
        // Sets hold bytes, not characters: a letter that takes two bytes in UTF-8 needs two dots.
        if (take(Token::anyChar)) {
            RegexMatcher::ByteSet s;
            s.set();
            s.reset('\n');
            s.reset('\r');
            return addSet(s);
        }
        if (const auto c = tryChar()) {
            RegexMatcher::ByteSet s;
            for (int b = 0; b < 256; ++b) {
                // Case is settled here, once: with ignoreCase 'k' sets the bits of both 'k' and
                // 'K', so matching needs no case test.
                s[static_cast<std::size_t>(b)] = translate(static_cast<char>(b)) == translate(*c);
            }
            return addSet(s);
        }
        if (take(Token::backref)) {
            // Invalid ones are refused by std::regex as well; valid ones need
            // backtracking, which this matcher exists to avoid.
            throw Refused{};
        }
        if (take(Token::quotedClass)) {
            const char letter = value_[0];
            const std::uint16_t mask = lf_classMask(std::string(1, letter), ignoreCase_);
            // The capital letter negates: \D has every byte except the ten digits, 246 in all.
            const bool negated = letter >= 'A' && letter <= 'Z';
            RegexMatcher::ByteSet s;
            for (int b = 0; b < 256; ++b) {
                s[static_cast<std::size_t>(b)] = lf_inClass(static_cast<unsigned char>(b), mask) != negated;
            }
            return addSet(s);
        }
        if (take(Token::groupNoCaptureBegin)) {
            const int body = disjunction();
            if (!take(Token::groupEnd)) {
                throw Refused{};
            }
            // Leaves no node of its own; a quantifier after the group applies to the whole body,
            // because that is the piece returned.
            return body;
        }
        if (take(Token::groupBegin)) {
            Node n;
            n.kind = Node::Kind::group;
            // Numbered before its body is parsed, so groups count by their opening parenthesis: in
            // ((a)b) the outer one is 1 and the inner one 2.
            n.group = ++groupCount_;
            n.children.push_back(disjunction());
            if (!take(Token::groupEnd)) {
                throw Refused{};
            }
            return add(std::move(n));
        }
        const bool negated = take(Token::bracketNegBegin);
        if (negated || take(Token::bracketBegin)) {
            return addSet(bracket(negated));
        }
        return std::nullopt;
    }

    // ---- bracket expressions

    struct Bracket {
        std::vector<char> chars;  // translated
        // Kept as written even with ignoreCase; inBracket tries both cases of the byte instead.
        std::vector<std::pair<char, char>> ranges;
        std::uint16_t classes = 0;
        std::vector<std::uint16_t> negatedClasses;
        std::vector<char> equivalents;  // lower-cased
    };
    // The term read last, held back because a character may turn out to be the start of a range:
    // the 'a' of [a-z] is known as such only at the dash. characterClass records that a class came
    // last, which cannot start a range.
    struct Pending {
        enum class Kind { none, character, characterClass };
        Kind kind = Kind::none;
        char c = 0;
    };

    RegexMatcher::ByteSet bracket(bool negated)
    {
        Bracket b;
        Pending last;
        // The first term is read apart, so that a dash right after the opening bracket is a
        // literal '-'.
        if (const auto c = tryChar()) {
            last = {Pending::Kind::character, *c};
        } else if (take(Token::bracketDash)) {
            last = {Pending::Kind::character, '-'};
        }
        while (bracketTerm(last, b)) {
        }
        // The held-back character was not used for a range, so it still has to join the set.
        if (last.kind == Pending::Kind::character) {
            b.chars.push_back(translate(last.c));
        }
        RegexMatcher::ByteSet s;
        for (int v = 0; v < 256; ++v) {
            // Every byte is decided now, negation included, so a match costs one table look-up
            // however long the bracket is.
            s[static_cast<std::size_t>(v)] = inBracket(b, static_cast<char>(v)) != negated;
        }
        return s;
    }

    bool bracketTerm(Pending& last, Bracket& b)
    {
        if (take(Token::bracketEnd)) {
            return false;
        }
        // Stores the character held back so far before the new one takes its place; without this
        // [ab] would lose the 'a'.
        const auto pushChar = [&](char c) {
            if (last.kind == Pending::Kind::character) {
                b.chars.push_back(translate(last.c));
            }
            last = {Pending::Kind::character, c};
        };
        const auto pushClass = [&] {
            if (last.kind == Pending::Kind::character) {
                b.chars.push_back(translate(last.c));
            }
            last = {Pending::Kind::characterClass, 0};
        };
        // Equal ends are allowed and give one character; a reversed range such as [z-a] is
        // refused.
        const auto makeRange = [&](char from, char to) {
            if (from > to) {  // compared as (signed) char, as libstdc++ does
                throw Refused{};
            }
            b.ranges.emplace_back(from, to);
        };

        if (take(Token::collatingSymbol)) {
            const auto c = lf_collatingElement(value_);
            if (!c) {
                throw Refused{};
            }
            // Stored at once and also held back, so that it can start a range as in [[.a.]-c]. A
            // second entry of the same character changes nothing.
            b.chars.push_back(translate(*c));
            pushChar(*c);
        } else if (take(Token::equivalenceClass)) {
            pushClass();
            const auto c = lf_collatingElement(value_);
            if (!c) {
                throw Refused{};
            }
            // Compared in lower case whether ignoreCase is set or not, so [[=a=]] accepts 'A' too.
            b.equivalents.push_back(lf_lower(*c));
        } else if (take(Token::charClassName)) {
            pushClass();
            const std::uint16_t mask = lf_classMask(value_, ignoreCase_);
            if (mask == 0) {
                throw Refused{};
            }
            b.classes |= mask;
        } else if (const auto c = tryChar()) {
            pushChar(*c);
        } else if (take(Token::bracketDash)) {
            // A dash right before the closing bracket is literal. The ']' is taken here, so the
            // method has to report the end itself.
            if (take(Token::bracketEnd)) {
                pushChar('-');
                return false;
            }
            // A class cannot be the lower end of a range: [\w-z] is refused, while [\w-] was
            // handled just above.
            if (last.kind == Pending::Kind::characterClass) {
                throw Refused{};
            }
            if (last.kind == Pending::Kind::character) {
                if (const auto to = tryChar()) {
                    makeRange(last.c, *to);
                } else if (take(Token::bracketDash)) {
                    // A dash can be the upper end: [+--] covers '+', ',' and '-'.
                    makeRange(last.c, '-');
                } else {
                    throw Refused{};
                }
                // The upper end may not start another range. In [a-c-e] the second dash finds
                // nothing held back and is literal, so the set is a to c, '-' and 'e'.
                last = {};
            } else {
                pushChar('-');
            }
        } else if (take(Token::quotedClass)) {
            pushClass();
            const char letter = value_[0];
            const std::uint16_t mask = lf_classMask(std::string(1, letter), ignoreCase_);
            if (letter >= 'A' && letter <= 'Z') {
                // Kept apart because a negated class is a complement and cannot be merged into the
                // mask of the plain ones: [\D5] needs every non-digit and also '5'.
                b.negatedClasses.push_back(mask);
            } else {
                b.classes |= mask;
            }
        } else {
            throw Refused{};
        }
        return true;
    }

    // The byte is in the bracket as soon as one kind of term accepts it. Negation of the whole
    // bracket is applied by the caller.
    bool inBracket(const Bracket& b, char c) const
    {
        const auto u = static_cast<unsigned char>(c);
        if (std::find(b.chars.begin(), b.chars.end(), translate(c)) != b.chars.end()) {
            return true;
        }
        for (const auto& [from, to] : b.ranges) {
            if (ignoreCase_) {
                // Both cases are tried because the ends are not lower-cased: 'q' lies in [A-Z]
                // through 'Q'. Lower-casing the ends instead would distort ranges that contain
                // more than letters.
                const char lower = lf_lower(c);
                const char upper = lf_upper(c);
                if ((from <= lower && lower <= to) || (from <= upper && upper <= to)) {
                    return true;
                }
            } else if (from <= c && c <= to) {
                return true;
            }
        }
        if (b.classes != 0 && lf_inClass(u, b.classes)) {
            return true;
        }
        if (std::find(b.equivalents.begin(), b.equivalents.end(), lf_lower(c)) != b.equivalents.end()) {
            return true;
        }
        for (const auto mask : b.negatedClasses) {
            if (!lf_inClass(u, mask)) {
                return true;
            }
        }
        return false;
    }

    // ---- layout

    int push(int program, RegexMatcher::Instruction instruction)
    {
        // The budget is shared by all programs of the expression, so lookahead bodies count too,
        // and nested counts such as (a{1000}){1000} are stopped during the layout.
        if (++instructionCount_ > RegexMatcher::maxInstructions) {
            throw Refused{};
        }
        auto& p = out_.programs_[static_cast<std::size_t>(program)];
        p.push_back(instruction);
        // The position lets callers fill in a jump target later, once they know it.
        return static_cast<int>(p.size()) - 1;
    }

    int here(int program) const { return static_cast<int>(out_.programs_[static_cast<std::size_t>(program)].size()); }
    // The reference is good only until the next push or new program, since both can move the
    // instructions; use it within the same statement.
    RegexMatcher::Instruction& at(int program, int pc)
    {
        return out_.programs_[static_cast<std::size_t>(program)][static_cast<std::size_t>(pc)];
    }

    void emit(int index, int program)
    {
        // Holding a reference is fine here: the layout adds no nodes, so nodes_ no longer moves.
        const Node& n = nodes_[static_cast<std::size_t>(index)];
        switch (n.kind) {
        case Node::Kind::empty:
            return;
        case Node::Kind::byteSet:
            push(program, {Op::byteSet, n.set});
            return;
        case Node::Kind::sequence:
            for (const int child : n.children) {
                emit(child, program);
            }
            return;
        // "a|b" becomes 0 split(1, 3), 1 a, 2 jump 4, 3 b, and goes on at 4. x of a split has
        // priority over y, so earlier options win.
        case Node::Kind::alternation: {
            std::vector<int> jumpsToEnd;
            for (std::size_t k = 0; k + 1 < n.children.size(); ++k) {
                const int split = push(program, {Op::split});
                at(program, split).x = here(program);
                emit(n.children[k], program);
                jumpsToEnd.push_back(push(program, {Op::jump}));
                at(program, split).y = here(program);
            }
            emit(n.children.back(), program);
            // The end is known only after the last option, so the jumps are completed here.
            for (const int j : jumpsToEnd) {
                at(program, j).x = here(program);
            }
            return;
        }
        case Node::Kind::group:
            // Group n uses the slots 2n - 2 for its start and 2n - 1 for its end. Copies of a
            // repeated group share them, so the last round's positions remain.
            push(program, {Op::save, 2 * (n.group - 1)});
            emit(n.children.front(), program);
            push(program, {Op::save, 2 * (n.group - 1) + 1});
            return;
        case Node::Kind::assertion: {
            // Indexed by the value of Assertion, so the order here must stay that of the enum.
            static constexpr Op ops[] = {Op::textBegin, Op::textEnd, Op::wordBoundary, Op::notWordBoundary};
            push(program, {ops[static_cast<int>(n.assertion)]});
            return;
        }
        case Node::Kind::lookahead: {
            // The index is taken before the body is emitted, because lookaheads inside it append
            // programs of their own. A nested body therefore has a higher number than the one
            // around it.
            const int body = static_cast<int>(out_.programs_.size());
            out_.programs_.emplace_back();
            emit(n.children.front(), body);
            push(body, {Op::match});
            push(program, {n.negative ? Op::negativeLookahead : Op::lookahead, body});
            return;
        }
        case Node::Kind::repeat:
            emitRepeat(n, program);
            return;
        }
    }

    // One copy of the body; an empty body still counts one step, so huge
    // counts of nothing are refused as std::regex refuses them.
    void emitCopy(int body, int program)
    {
        const std::size_t before = instructionCount_;
        emit(body, program);
        if (instructionCount_ == before && ++instructionCount_ > RegexMatcher::maxInstructions) {
            throw Refused{};
        }
    }

    // Counts are unrolled into copies: a{2,4} becomes 0 a, 1 a, 2 split(3, 6), 3 a, 4 split(5, 6),
    // 5 a, and goes on at 6.
    void emitRepeat(const Node& n, int program)
    {
        const int body = n.children.front();
        for (long k = 0; k < n.min; ++k) {
            emitCopy(body, program);
        }
        // x is followed first, so a greedy repeat puts another round there and a lazy one the way
        // out. As the whole text must match, this changes which positions the groups report, not
        // whether there is a match.
        const auto splitTo = [&](int split, int more, int done) {
            at(program, split).x = n.greedy ? more : done;
            at(program, split).y = n.greedy ? done : more;
        };
        // "a*" becomes 0 split(1, 3), 1 a, 2 jump 0. For "a+" the loop above has put one mandatory
        // copy in front.
        if (n.max == -1) {
            const int split = push(program, {Op::split});
            const int more = here(program);
            emitCopy(body, program);
            push(program, {Op::jump, split});
            splitTo(split, more, here(program));
            return;
        }
        std::vector<int> splits;
        for (long k = n.min; k < n.max; ++k) {
            splits.push_back(push(program, {Op::split}));
            emitCopy(body, program);
        }
        const int done = here(program);
        for (const int split : splits) {
            // Each optional copy starts right behind its split, and every split leaves to the same
            // end.
            splitTo(split, split + 1, done);
        }
    }

    Scanner scanner_;
    bool ignoreCase_;
    RegexMatcher& out_;
    // Text of the token taken last.
    std::string value_;
    std::vector<Node> nodes_;
    int groupCount_ = 0;
    int nesting_ = 0;
    // Counts the instructions of all programs plus one step for each empty copy.
    std::size_t instructionCount_ = 0;
};

std::optional<RegexMatcher> RegexMatcher::compile(std::string_view expression, bool ignoreCase)
{
    // Filled while parsing and layout go on. On a refusal the half-built matcher is dropped here
    // and the caller sees only nullopt; other exceptions, such as a failed allocation, pass
    // through.
    RegexMatcher m;
    try {
        RegexCompiler(expression, ignoreCase, m).run();
    } catch (const Refused&) {
        return std::nullopt;
    }
    return m;
}

// ---- Matching ------------------------------------------------------------------

// One match of one text: runs the Pike machine over a program, and the
// lookahead bodies from the positions where they are asked (remembered).
class RegexRun {
public:
    // Keeps a reference to the matcher and a view of the text, so both must outlive the run. All
    // state of a match lives in this object, which leaves the matcher itself unchanged.
    RegexRun(const RegexMatcher& m, std::string_view text, bool captures)
        : m_(m), text_(text), slots_(captures ? 2 * m.groupCount_ : 0),
          lookaheadMemo_(m.programs_.size())
    {
    }

    // Whole-text match of the main program; the winning thread's slots.
    bool whole(std::vector<std::size_t>* slots) { return run(0, 0, true, slots); }

private:
    using Op = RegexMatcher::Op;
    using Slots = std::vector<std::size_t>;
    // A place in the program together with the group positions recorded on the way there; slots is
    // empty when nobody wants them.
    struct Thread {
        int pc;
        Slots slots;
    };

    // The body of a lookahead matches some prefix of the text from pos. Like
    // libstdc++, the body sees pos as the start of the text (for ^ and \b).
    bool lookaheadHolds(int program, std::size_t pos)
    {
        auto& memo = lookaheadMemo_[static_cast<std::size_t>(program)];
        if (memo.empty()) {
            // One entry for each position, the end of the text included: -1 not asked yet, 0 no, 1
            // yes. Without this memory several threads and positions could run the same body again
            // and again.
            memo.assign(text_.size() + 1, -1);
        }
        if (memo[pos] < 0) {
            // Can come back here for a lookahead inside the body, but only with a higher program
            // number, so the recursion ends and does not touch this row.
            memo[pos] = run(program, pos, false, nullptr) ? 1 : 0;
        }
        return memo[pos] == 1;
    }

    bool wordBoundary(std::size_t pos, std::size_t begin) const
    {
        // Both edges of the text count as non-word, so \b holds before the first letter of "ab"
        // and behind its last, and never in an empty text.
        const bool left = pos > begin && lf_isWordChar(static_cast<unsigned char>(text_[pos - 1]));
        const bool right = pos < text_.size() && lf_isWordChar(static_cast<unsigned char>(text_[pos]));
        return left != right;
    }

    // Adds the thread at pc and everything reachable from it without reading,
    // in priority order, to list. seen stops a second visit at this position.
    void addThread(const RegexMatcher::Program& program, std::vector<Thread>& list, std::vector<std::size_t>& seen,
                   Thread start, std::size_t pos, std::size_t begin)
    {
        // An explicit stack, so a long chain of splits and jumps does not use up the call stack.
        std::vector<Thread> stack;
        stack.push_back(std::move(start));
        while (!stack.empty()) {
            Thread t = std::move(stack.back());
            stack.pop_back();
            auto& mark = seen[static_cast<std::size_t>(t.pc)];
            // The earlier arrival has the higher priority, so a later one can be dropped. This
            // also ends loops that read nothing, as in (a*)*.
            if (mark == pos) {
                continue;
            }
            mark = pos;
            const auto& ins = program[static_cast<std::size_t>(t.pc)];
            bool goOn = false;
            switch (ins.op) {
            case Op::byteSet:
            case Op::match:
                list.push_back(std::move(t));
                continue;
            case Op::jump:
                t.pc = ins.x;
                stack.push_back(std::move(t));
                continue;
            case Op::split:
                // The stack gives back the last entry first, so y goes in before x. The slots are
                // copied for y, because the two ways may record different positions from here on.
                stack.push_back({ins.y, t.slots});
                t.pc = ins.x;
                stack.push_back(std::move(t));
                continue;
            case Op::save:
                // Empty slots mean that no positions are wanted; the instruction is then simply
                // passed.
                if (!t.slots.empty()) {
                    t.slots[static_cast<std::size_t>(ins.x)] = pos;
                }
                goOn = true;
                break;
            case Op::textBegin:
                goOn = pos == begin;
                break;
            case Op::textEnd:
                goOn = pos == text_.size();
                break;
            case Op::wordBoundary:
                goOn = wordBoundary(pos, begin);
                break;
            case Op::notWordBoundary:
                goOn = !wordBoundary(pos, begin);
                break;
            case Op::lookahead:
                goOn = lookaheadHolds(ins.x, pos);
                break;
            case Op::negativeLookahead:
                goOn = !lookaheadHolds(ins.x, pos);
                break;
            }
            // A failed condition ends this thread by not putting it back.
            if (goOn) {
                ++t.pc;
                stack.push_back(std::move(t));
            }
        }
    }

    // whole: the match must end at the end of the text (else any end will do).
    bool run(int programIndex, std::size_t begin, bool whole, Slots* slotsOut)
    {
        const auto& program = m_.programs_[static_cast<std::size_t>(programIndex)];
        // npos is no real position, so every instruction starts as not visited.
        std::vector<std::size_t> seen(program.size(), RegexMatcher::npos);
        std::vector<Thread> current;
        std::vector<Thread> next;
        // Lookahead bodies and plain yes or no matches carry empty slots, which makes copying a
        // thread cheap.
        const bool tracking = whole && !slots_.empty();
        addThread(program, current, seen, {0, tracking ? Slots(slots_.size(), RegexMatcher::npos) : Slots{}}, begin,
                  begin);
        for (std::size_t pos = begin;; ++pos) {
            next.clear();
            // The list is in order of priority, and addThread appends to next in the same order,
            // so the first thread that completes is the preferred one.
            for (auto& t : current) {
                const auto& ins = program[static_cast<std::size_t>(t.pc)];
                if (ins.op == Op::match) {
                    if (!whole) {
                        return true;
                    }
                    // A thread that is done before the end of the text is dropped; those behind it
                    // may still reach the end. For "a|ab" on "ab" the first option ends at 1 and
                    // the second one matches.
                    if (pos == text_.size()) {
                        if (slotsOut != nullptr) {
                            *slotsOut = std::move(t.slots);
                        }
                        return true;
                    }
                    continue;
                }
                if (pos < text_.size() && m_.sets_[static_cast<std::size_t>(ins.x)][static_cast<unsigned char>(text_[pos])]) {
                    // seen is shared by both lists: the marks for pos + 1 differ from those for
                    // pos, so it needs no clearing between steps.
                    addThread(program, next, seen, {t.pc + 1, std::move(t.slots)}, pos + 1, begin);
                }
            }
            // At the end of the text, or with no thread left, nothing can match any more, so the
            // rest of the text is not read.
            if (pos == text_.size() || next.empty()) {
                return false;
            }
            std::swap(current, next);
        }
    }

    const RegexMatcher& m_;
    std::string_view text_;
    Slots slots_;  // the size of a thread's slots; empty when captures are not wanted
    // One row for each program, filled at the first question about it.
    std::vector<std::vector<signed char>> lookaheadMemo_;
};

bool RegexMatcher::matchesWhole(std::string_view text) const
{
    return RegexRun(*this, text, false).whole(nullptr);
}

bool RegexMatcher::matchesWhole(std::string_view text, std::vector<Group>& groups) const
{
    std::vector<std::size_t> slots;
    // Reset before the match, so after a failure the caller finds one default entry for each group
    // and nothing from an earlier text.
    groups.assign(groupCount_, Group{});
    if (!RegexRun(*this, text, true).whole(&slots)) {
        return false;
    }
    for (std::size_t g = 0; g < groupCount_ && 2 * g + 1 < slots.size(); ++g) {
        // A group that took no part keeps its default entry, as group 1 of "(a)|b" does on the
        // text "b".
        if (slots[2 * g] != npos && slots[2 * g + 1] != npos) {
            // Group 1 is at index 0. The offsets are those of the start and of the byte behind the
            // end: "x(ab)" on "xab" gives {1, 3}.
            groups[g] = {slots[2 * g], slots[2 * g + 1]};
        }
    }
    return true;
}
