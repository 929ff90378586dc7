/*
 * Converts texts between UTF-8 and UTF-16 in both directions and checks that malformed input is
 * refused with an exception, not repaired. The exception's conversion field tells the direction: 0
 * from UTF-8, 1 from UTF-16.
 */
#include "foundation/exceptions.h"
#include "platform/os/utf16.h"

#include <gtest/gtest.h>

TEST(Utf16, RoundTrips)
{
    // The last text is given its length of 10, since a string made from the bare literal would end
    // at the NUL after three characters.
    const std::string texts[] = {"", "EHAM", "Zürich Flughafen", "東京国際空港", "plane \xF0\x9F\x9B\xA9 emoji",
                                 std::string("nul\0inside", 10)};
    for (const auto& t : texts) {
        const std::u16string wide = os::utf8ToUtf16(t);
        EXPECT_EQ(os::utf16ToUtf8(wide), t);
        EXPECT_TRUE(os::isValidUtf8(t));
    }
    // A round trip alone would also pass if both directions shared a mistake, so one surrogate
    // pair is fixed here. U+1F6E9 less 0x10000 is 0xF6E9: its upper ten bits 0x3D give D83D, its
    // lower ten bits 0x2E9 give DEE9.
    EXPECT_EQ(os::utf8ToUtf16("\xF0\x9F\x9B\xA9"), (std::u16string{char16_t(0xD83D), char16_t(0xDEE9)}));
}

TEST(Utf16, InvalidUtf8IsRefused)
{
    const std::string bad[] = {
        "\xC3",              // truncated
        "\xC3\x28",          // bad continuation
        "\xC0\xAF",          // overlong '/'
        "\xE0\x80\xAF",      // overlong three bytes
        "\xED\xA0\x80",      // encoded surrogate
        "\xF4\x90\x80\x80",  // above U+10FFFF
        "\xFF",              // never valid
        "ok\x80",            // stray continuation
    };
    for (const auto& b : bad) {
        EXPECT_FALSE(os::isValidUtf8(b));
        try {
            (void)os::utf8ToUtf16(b);
            ADD_FAILURE() << "accepted";
        } catch (const win32::Utf8ConversionException& e) {
            EXPECT_STREQ(e.what(), "Invalid UTF-8 sequence found in input string.");
            EXPECT_EQ(e.errorCode, 1113);
            EXPECT_EQ(e.conversion, 0);
        }
    }
}

TEST(Utf16, LoneSurrogatesAreRefused)
{
    // In turn: a high surrogate at the end of the text, a low one with no high one before it, and
    // a high one followed by a letter.
    const std::u16string bad[] = {
        {char16_t(0xD800)},
        {char16_t(0xDC00), u'a'},
        {u'a', char16_t(0xD83D), u'b'},
    };
    for (const auto& b : bad) {
        try {
            (void)os::utf16ToUtf8(b);
            ADD_FAILURE() << "accepted";
        } catch (const win32::Utf8ConversionException& e) {
            EXPECT_STREQ(e.what(), "Invalid UTF-16 sequence found in input string.");
            EXPECT_EQ(e.errorCode, 1113);
            EXPECT_EQ(e.conversion, 1);
        }
    }
}
