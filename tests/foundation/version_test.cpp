#include "foundation/version.h"

#include <gtest/gtest.h>

#include <string>

TEST(Version, ParseFromTextAndJson)
{
    const struct {
        std::string text;
        Version expected;
    } cases[] = {
        {"10.4.3", {10, 4, 3}},
        {"10x4y3", {10, 4, 3}},  // any one character between the numbers
        {"10.4.3\r", {10, 4, 3}},  // a Windows line read here
        {"12345", {1, 3, 5}},      // the same rule reads five digits as a version
        {"10.4", {0, 0, 0}},       // no match, and as JSON a number, not an object
        {"", {0, 0, 0}},
        {"10.4.3 ", {0, 0, 0}},
        {"v10.4.3", {0, 0, 0}},
        {"10.99999999999.3", {10, 0, 0}},  // a group too large ends the parse
        {R"({"major": 10, "minor": 4, "patch": 3})", {10, 4, 3}},
        {"{\"major\": 10, \"minor\": 4, \"patch\": 3}\r", {10, 4, 3}},
        {R"({"major":10,"minor":5})", {10, 5, 0}},
        {R"({"major":"10","minor":4,"patch":3})", {0, 0, 0}},
        {R"({"major":10.9,"minor":-2.5,"patch":true})", {10, -2, 1}},
        {R"({"major":10,"minor":1e300,"patch":3})", {10, 0, 0}},  // out of range
        {R"({"major":4294967296,"minor":1,"patch":1})", {0, 0, 0}},
        {R"({"major":-2147483648,"minor":0,"patch":false})", {-2147483647 - 1, 0, 0}},
        {R"({"patch":3,"minor":4,"major":10})", {10, 4, 3}},
        {R"({"major":10,"minor":null,"patch":3})", {10, 0, 0}},
        {"[10,4,3]", {0, 0, 0}},
        {"{", {0, 0, 0}},  // the first line of a pretty-printed file
        {"not json", {0, 0, 0}},
    };
    for (const auto& c : cases) {
        const Version v = Version::parse(c.text);
        EXPECT_EQ(v, c.expected) << c.text << " gave " << v.toString();
    }
}

TEST(Version, ParseSurvivesALongLine)
{
    // A long digit run made std::regex recurse once per character.
    const std::string line = std::string(100000, '1') + ".2.3";
    EXPECT_EQ(Version::parse(line), (Version{0, 0, 0}));
}

TEST(Version, TextAndOrder)
{
    EXPECT_EQ((Version{10, 4, 3}).toString(), "10.4.3");
    EXPECT_EQ((Version{10, 4, 3}).asString(), "10.4.3");
    EXPECT_EQ(g_programVersion.toString(), "10.4.3");
    EXPECT_LT((Version{10, 4, 3}), (Version{10, 5, 0}));
    EXPECT_LT((Version{9, 99, 99}), (Version{10, 0, 0}));
    EXPECT_LT((Version{10, 4, 3}), (Version{10, 4, 4}));
    EXPECT_EQ(Version::parse(g_programVersion.toString()), g_programVersion);
    EXPECT_LT(Version{}, g_programVersion);
}
