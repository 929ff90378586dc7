/*
 * Tests how text files are recognised as UTF-16, UTF-8 with a mark or plain 8-bit, and how their
 * lines arrive as UTF-8. The usual path is two steps: detection yields a code, and the line reader
 * takes that code with the file name and appends to the caller's list. The last test holds the
 * combined single read to the results of those two steps. Files are built byte by byte, so the
 * byte order does not depend on the machine running the tests.
 */
#include "foundation/exceptions.h"
#include "foundation/text/text_encoding.h"
#include "support/logged_test.h"

#include <gtest/gtest.h>

using Lines = std::vector<std::string>;

namespace {

// The text as UTF-16 bytes, optionally with the byte-order mark.
std::string lf_utf16(const std::u16string& text, bool littleEndian, bool mark)
{
    // With a mark, "a" becomes FF FE 61 00 in little-endian order and FE FF 00 61 in big-endian
    // order. The mark goes through the same put as the text, which is what gives it the right
    // order.
    std::string bytes;
    const auto put = [&](char16_t unit) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += littleEndian ? low : high;
        bytes += littleEndian ? high : low;
    };
    if (mark) {
        put(0xFEFF);
    }
    for (char16_t unit : text) {
        put(unit);
    }
    return bytes;
}

}  // namespace

class TextEncodingTest : public ztest::LoggedTest {};

TEST_F(TextEncodingTest, DetectionByTheFirstTwoBytes)
{
    const struct {
        const char* name;
        // Some literals below are split after a hex escape, because the escape takes in every hex
        // digit that follows: "\xBBA" would be read as one oversized character instead of BB and
        // then A.
        std::string content;
        int code;
    } cases[] = {
        {"le.cfg", "\xFF\xFE" "a\0", textenc::utf16Le},
        {"be.cfg", "\xFE\xFF" "\0a", textenc::utf16Be},
        {"bom.cfg", "\xEF\xBB\xBF" "[fltsim.0]", textenc::utf8Bom},
        {"efbb41.cfg", "\xEF\xBB" "A", textenc::utf8Bom},  // the third byte is not tested
        {"plain.cfg", "[fltsim.0]", textenc::plain},
        {"one.cfg", "\xFF", textenc::plain},
        {"empty.cfg", "", textenc::plain},
    };
    for (const auto& c : cases) {
        ztest::writeFile(c.name, c.content);
        EXPECT_EQ(gf_detectEncoding(c.name), c.code) << c.name;
    }
    EXPECT_EQ(gf_detectEncoding("missing.cfg"), textenc::cannotOpen);
    EXPECT_TRUE(logHas("cannot open file missing.cfg for character encoding, err: 2"));
}

TEST_F(TextEncodingTest, Utf16FilesReadLikeTheSameTextIn8Bit)
{
    // CR LF, an empty middle line, a non-ASCII letter and one outside the BMP.
    const std::u16string text = u"[fltsim.0]\r\ntitle=Zürich \U0001F6E9\r\n\r\natc_id=PH-BXA\r\n";
    // The last letter of the title is a surrogate pair in UTF-16, D83D DEE9. The reader has to
    // join both units into the four bytes F0 9F 9B A9; converting them one at a time would fail.
    const Lines expected{"[fltsim.0]", "title=Zürich \xF0\x9F\x9B\xA9", "", "atc_id=PH-BXA"};
    ztest::writeFile("plain.cfg", "[fltsim.0]\r\ntitle=Zürich \xF0\x9F\x9B\xA9\r\n\r\natc_id=PH-BXA\r\n");

    const struct {
        const char* name;
        std::string bytes;
        int code;
    } files[] = {
        {"le.cfg", lf_utf16(text, true, true), textenc::utf16Le},
        {"be.cfg", lf_utf16(text, false, true), textenc::utf16Be},
        {"plain.cfg", ztest::readFile("plain.cfg"), textenc::plain},
    };
    for (const auto& f : files) {
        ztest::writeFile(f.name, f.bytes);
        ASSERT_EQ(gf_detectEncoding(f.name), f.code);
        Lines lines;
        ASSERT_TRUE(gf_readTextLines(f.code, f.name, lines)) << f.name;
        EXPECT_EQ(lines, expected) << f.name;
    }
}

TEST_F(TextEncodingTest, Utf16KeepsTheLastCharacterOfEveryLine)
{
    const struct {
        std::u16string text;
        Lines lines;
    } cases[] = {
        {u"ab\ncd", {"ab", "cd"}},          // LF only, last line unterminated
        {u"ab\r\ncd\r", {"ab", "cd"}},      // a final CR without LF
        {u"x\n\ny\n", {"x", "", "y"}},
        {u"a\rb\r\n", {"a\rb"}},            // only the CR before the line end goes
        {u"", {}},
    };
    for (const auto& c : cases) {
        // Both byte orders must give the same lines. The line ends are two-byte units here, so a
        // reader that splits on single bytes would cut characters apart.
        for (const bool le : {true, false}) {
            ztest::writeFile("f.cfg", lf_utf16(c.text, le, true));
            Lines lines;
            ASSERT_TRUE(gf_readTextLines(le ? textenc::utf16Le : textenc::utf16Be, "f.cfg", lines));
            EXPECT_EQ(lines, c.lines);
        }
    }
    // Without a mark the text is big-endian.
    ztest::writeFile("nomark.cfg", lf_utf16(u"ab\r\ncd", false, false));
    Lines lines;
    // The code passed says little-endian, yet the bytes are big-endian without a mark and still
    // read correctly: the mark in the file decides the order, not the code.
    ASSERT_TRUE(gf_readTextLines(textenc::utf16Le, "nomark.cfg", lines));
    EXPECT_EQ(lines, (Lines{"ab", "cd"}));
}

TEST_F(TextEncodingTest, OddUtf16ByteCountIgnoresTheLastByte)
{
    // The file has 7 bytes: 2 for the mark, 4 for "ab" and one left over that cannot form a unit.
    // The read still succeeds and only logs the leftover.
    ztest::writeFile("odd.cfg", lf_utf16(u"ab", true, true) + "\x41");
    Lines lines;
    ASSERT_TRUE(gf_readTextLines(textenc::utf16Le, "odd.cfg", lines));
    EXPECT_EQ(lines, (Lines{"ab"}));
    EXPECT_TRUE(logHas("odd byte count in UTF-16 file odd.cfg, last byte ignored"));
}

TEST_F(TextEncodingTest, ALoneSurrogateStopsTheReading)
{
    std::u16string text = u"good\r\nbad ";
    // D800 is the first half of a pair, and the CR after it is no second half, so this line cannot
    // be converted.
    text += char16_t(0xD800);
    text += u"\r\nnever\r\n";
    ztest::writeFile("bad.cfg", lf_utf16(text, true, true));
    Lines lines{"before"};
    EXPECT_FALSE(gf_readTextLines(textenc::utf16Le, "bad.cfg", lines));
    // A failed read does not roll back. Lines converted before the bad one stay appended after the
    // caller's own, so a caller must check the result before using the list.
    EXPECT_EQ(lines, (Lines{"before", "good"}));
    EXPECT_TRUE(logHas("conversion from error from utf16 to utf8, code: 1113"));
}

TEST_F(TextEncodingTest, Utf8MarkIsDroppedFromTheFirstLineRead)
{
    const struct {
        std::string content;
        Lines lines;
    } cases[] = {
        {"\xEF\xBB\xBF[fltsim.0]\r\ntitle=A\r\n", {"[fltsim.0]", "title=A"}},
        {"\xEF\xBB" "A rest", {" rest"}},  // three bytes go, as the mark is assumed
        {"\xEF\xBB", {""}},
        {"\xEF\xBB\xBF\r\nx", {"", "x"}},
    };
    for (const auto& c : cases) {
        ztest::writeFile("bom.cfg", c.content);
        Lines lines{"kept"};
        // The code alone makes the reader drop three bytes, whatever they are. A file of only two
        // bytes is not empty and therefore still gives one line, an empty one.
        ASSERT_TRUE(gf_readTextLines(textenc::utf8Bom, "bom.cfg", lines));
        Lines expected{"kept"};
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        // New lines go behind what the list already held; the reader does not clear it.
        EXPECT_EQ(lines, expected);
    }
}

TEST_F(TextEncodingTest, MissingFilesGiveFalse)
{
    // The cannotOpen code can be handed straight on to the reader, which answers false like the
    // others, so a caller need not test for it in between.
    for (const int code : {textenc::plain, textenc::utf16Le, textenc::utf16Be, textenc::utf8Bom, textenc::cannotOpen}) {
        Lines lines;
        EXPECT_FALSE(gf_readTextLines(code, "missing.cfg", lines)) << code;
    }
}

TEST_F(TextEncodingTest, ConversionsAreStrictAndEmptyStaysEmpty)
{
    EXPECT_EQ(gf_utf8ToUtf16(""), u"");
    EXPECT_EQ(gf_utf16ToUtf8(u""), "");
    EXPECT_EQ(gf_utf16ToUtf8(gf_utf8ToUtf16("Zürich")), "Zürich");
    try {
        (void)gf_utf8ToUtf16("\xC0\xAF");
        ADD_FAILURE() << "an overlong form was accepted";
    } catch (const win32::Utf8ConversionException& e) {
        EXPECT_EQ(e.errorCode, 1113);
        EXPECT_EQ(e.conversion, win32::Utf8ConversionException::fromUtf8);
    }
    // DC00 is the second half of a surrogate pair with no first half before it, the mirror case of
    // a lone D800.
    EXPECT_THROW((void)gf_utf16ToUtf8(std::u16string(1, char16_t(0xDC00))), win32::Utf8ConversionException);
}

TEST_F(TextEncodingTest, OneReadGivesWhatDetectionAndLineReadingGive)
{
    std::u16string bad = u"good\r\nbad ";
    bad += char16_t(0xD800);
    bad += u"\r\nnever\r\n";
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {
        {"le.cfg", lf_utf16(u"[fltsim.0]\r\ntitle=Z\u00fcrich\r\n\r\nx\r", true, true)},
        {"be.cfg", lf_utf16(u"ab\ncd", false, true)},
        {"bom.cfg", "\xEF\xBB\xBF[fltsim.0]\r\ntitle=A\r\n"},
        {"shortbom.cfg", "\xEF\xBB"},
        {"plain.cfg", "a\r\n\nb\rc\n" + std::string(40000, 'x')},
        {"empty.cfg", ""},
        {"bad.cfg", lf_utf16(bad, true, true)},
    };
    for (const auto& f : files) {
        ztest::writeFile(f.name, f.bytes);
        const int code = gf_detectEncoding(f.name);
        Lines expected;
        // The result is kept, not asserted, because bad.cfg is meant to fail. The single read must
        // then fail too and leave the same partial lines.
        const bool read = gf_readTextLines(code, f.name, expected);
        TextLines text;
        EXPECT_EQ(gf_readTextFile(f.name, text), read) << f.name;
        // The encoding is set even when the read fails, as it does for bad.cfg.
        EXPECT_EQ(text.encoding, code) << f.name;
        EXPECT_EQ(Lines(text.lines.begin(), text.lines.end()), expected) << f.name;
    }
    TextLines text;
    EXPECT_FALSE(gf_readTextFile("missing.cfg", text));
    EXPECT_EQ(text.encoding, textenc::cannotOpen);
    EXPECT_TRUE(logHas("cannot open file missing.cfg for character encoding, err: 2"));
}
