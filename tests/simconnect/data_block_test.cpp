// Reading and writing data blocks, bounded by the block.

#include "platform/simconnect/data_block.h"

#include <gtest/gtest.h>

namespace sc = simconnect;

namespace {

TEST(DataBlock, RoundTripsEveryType)
{
    sc::BlockWriter w;
    // The fields lie one behind the other without padding. The int64 starts at offset 12 (8 + 4),
    // so reading has to work at addresses that are not multiples of eight.
    w.float64(1.5).float32(2.25f).int64(-7).int32(42).string32("DLH4AB").stringV("A title").string256("long");
    const auto& bytes = w.bytes();
    // The variable text takes its 7 characters plus a NUL, 8 bytes; the fixed texts take their
    // full width however short they are. The sum is 320.
    EXPECT_EQ(bytes.size(), 8u + 4 + 8 + 4 + 32 + 8 + 256);
    sc::BlockReader r(bytes);
    double d = 0;
    float f = 0;
    std::int64_t i64 = 0;
    std::int32_t i32 = 0;
    std::string s32, sv, s256;
    ASSERT_TRUE(r.readFloat64(d) && r.readFloat32(f) && r.readInt64(i64) && r.readInt32(i32) && r.readString32(s32) &&
                r.readStringV(sv) && r.readString256(s256));
    EXPECT_EQ(d, 1.5);
    EXPECT_EQ(f, 2.25f);
    EXPECT_EQ(i64, -7);
    EXPECT_EQ(i32, 42);
    EXPECT_EQ(s32, "DLH4AB");
    EXPECT_EQ(sv, "A title");
    EXPECT_EQ(s256, "long");
    EXPECT_EQ(r.remaining(), 0u);
    // A read past the end fails and leaves the target as it was, here still 42.
    EXPECT_FALSE(r.readInt32(i32));
    EXPECT_EQ(i32, 42);
}

TEST(DataBlock, TextsNeverReadPastTheBlock)
{
    const std::string full(32, 'M');
    const std::string longer(40, 'X');
    sc::BlockWriter w;
    w.string32(full).string32(longer);
    sc::BlockReader r(w.bytes());
    std::string a, b;
    ASSERT_TRUE(r.readString32(a) && r.readString32(b));
    EXPECT_EQ(a, full);               // 32 characters, no NUL
    EXPECT_EQ(b, longer.substr(0, 32));  // cut to the width

    // A variable text without its NUL ends with the block; a fixed one that does not fit is refused.
    const std::vector<std::byte> open = {std::byte{'a'}, std::byte{'b'}, std::byte{'c'}};
    sc::BlockReader v(open);
    std::string text;
    ASSERT_TRUE(v.readStringV(text));
    EXPECT_EQ(text, "abc");
    // The first read used up the block, so the next one fails instead of giving an empty text.
    EXPECT_FALSE(v.readStringV(text));
    sc::BlockReader shortBlock(open);
    std::string untouched = "keep";
    EXPECT_FALSE(shortBlock.readString32(untouched));
    EXPECT_EQ(untouched, "keep");
}

TEST(DataBlock, CopyBlockNeedsTheWholeRecord)
{
    struct Pair {
        double a;
        double b;
    };
    const Pair p{1, 2};
    const auto bytes = sc::recordBytes(p);
    Pair out{0, 0};
    // 8 of the 16 bytes hold a complete first member, yet nothing is copied: out.a stays 0 and
    // does not become 1.
    EXPECT_FALSE(sc::copyBlock(bytes.first(8), out));
    EXPECT_EQ(out.a, 0);
    EXPECT_TRUE(sc::copyBlock(bytes, out));
    EXPECT_EQ(out.b, 2);
}

}  // namespace
