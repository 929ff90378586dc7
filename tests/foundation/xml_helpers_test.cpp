/*
 * Checks the attribute getters, which turn missing or unreadable attributes into false, 0 or an
 * empty string, and the saving of a document with its log lines. The getters run on small
 * documents parsed from text, one of them under a locale with a decimal comma.
 */
#include "foundation/files/xml_helpers.h"
#include "support/logged_test.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <limits>

namespace fs = std::filesystem;

namespace {

pugi::xml_document lf_parse(const char* text)
{
    pugi::xml_document doc;
    // ASSERT_TRUE cannot be used in a function that returns a value, so a parse error is recorded
    // and the test goes on.
    EXPECT_TRUE(doc.load_string(text));
    return doc;
}

}  // namespace

class XmlHelpersTest : public ztest::LoggedTest {};

TEST_F(XmlHelpersTest, AttributeGetters)
{
    const auto doc = lf_parse(R"(<s a="yes" b="True" c="no" d="0" e=" -12" f="0x1F" g="99999999999"
        h="-99999999999" i="52.3086 N" j="abc" k="1e3" l="first" l2="x" m="" n=" +4.5e-1"/>)");
    const pugi::xml_node s = doc.child("s");
    // An empty node stands for an element that was not found; the getters must accept it.
    const pugi::xml_node none;

    EXPECT_TRUE(gf_attrBool(s, "a"));
    EXPECT_TRUE(gf_attrBool(s, "b"));
    EXPECT_FALSE(gf_attrBool(s, "c"));
    EXPECT_FALSE(gf_attrBool(s, "d"));
    EXPECT_FALSE(gf_attrBool(s, "missing"));
    EXPECT_FALSE(gf_attrBool(none, "a"));

    const struct {
        const char* name;
        int expected;
    } ints[] = {{"e", -12}, {"f", 31}, {"g", 2147483647}, {"h", -2147483647 - 1}, {"j", 0}, {"missing", 0}};
    // Values beyond the int range stop at its ends, and "0x1F" is read as hexadecimal. The lowest
    // int is written as a subtraction because 2147483648 itself does not fit an int.
    for (const auto& c : ints) {
        EXPECT_EQ(gf_attrInt(s, c.name), c.expected) << c.name;
    }
    EXPECT_EQ(gf_attrInt(none, "e"), 0);

    const struct {
        const char* name;
        double expected;
    } doubles[] = {{"i", 52.3086}, {"j", 0}, {"k", 1000}, {"e", -12}, {"n", 0.45}, {"missing", 0}, {"m", 0}};
    // Leading blanks and a plus sign are accepted, and reading stops at the first character that
    // does not belong to the number, as in "52.3086 N".
    for (const auto& c : doubles) {
        EXPECT_DOUBLE_EQ(gf_attrDouble(s, c.name), c.expected) << c.name;
    }

    EXPECT_EQ(gf_attrString(s, "l"), "first");
    EXPECT_EQ(gf_attrString(s, "missing"), "");
    EXPECT_EQ(gf_attrString(none, "l"), "");
}

TEST_F(XmlHelpersTest, TheFirstAttributeOfANameCounts)
{
    const auto doc = lf_parse(R"(<s v="1.5" v="2.5"/>)");
    EXPECT_DOUBLE_EQ(gf_attrDouble(doc.child("s"), "v"), 1.5);
}

// In a locale with a decimal comma the C library's strtod (and pugixml's
// as_double) stop at the point; the getter must not.
TEST_F(XmlHelpersTest, DoublesReadTheSameInACommaLocale)
{
    if (!ztest::useCommaLocale(root())) {
        GTEST_SKIP() << "cannot build a German locale here";
    }
    const auto doc = lf_parse(R"(<s v="52.3086"/>)");
    // Proves that the comma locale is in force; without it the next check would show nothing.
    EXPECT_DOUBLE_EQ(doc.child("s").attribute("v").as_double(), 52.0);  // the fault shows
    EXPECT_DOUBLE_EQ(gf_attrDouble(doc.child("s"), "v"), 52.3086);
    // Locale and environment belong to the whole process, so both are put back. The checks above
    // are EXPECTs, which do not return early and skip this.
    std::setlocale(LC_NUMERIC, "C");
    unsetenv("LOCPATH");
}

TEST_F(XmlHelpersTest, SaveLogsTheOutcome)
{
    pugi::xml_document doc;
    doc.append_child("parameters").append_child("parameter").append_attribute("name") = "LOG";
    ASSERT_TRUE(gf_saveXml(doc, "out.xml"));
    EXPECT_TRUE(logHas("\"out.xml\" saved"));
    const auto lines = ztest::readLines("out.xml");
    // Four lines are the declaration, the opening tag, the indented parameter and the closing tag.
    // The assertion guards the indexing below.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], R"(<?xml version="1.0"?>)");
    EXPECT_EQ(lines[2], "\t<parameter name=\"LOG\" />");

    // The folder does not exist and saving does not create it, so the call fails.
    EXPECT_FALSE(gf_saveXml(doc, "missing/out.xml"));
    EXPECT_TRUE(logHas("could not save to \"missing/out.xml\""));
    EXPECT_TRUE(logHas("===> missing/out.xml: open: No such file or directory")) << "and why";
}
