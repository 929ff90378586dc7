/*
 * Puts a meta block into an XML document with gf_addMeta and checks that gf_checkMeta accepts it
 * again, then pins what the reading functions do with incomplete input. The fixture fixes the test
 * clock before a test body runs, because the written date comes from that clock. The round trip
 * goes through a real file, while the reading tests parse short literals with lf_parse.
 */
#include "foundation/time/clock.h"
#include "foundation/files/meta_block.h"
#include "foundation/files/xml_helpers.h"
#include "support/logged_test.h"

#include <gtest/gtest.h>

namespace {

// A parse error is recorded as a failure here but does not stop the calling test. The document
// leaves by move, since pugi documents cannot be copied.
pugi::xml_document lf_parse(const char* text)
{
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(text));
    return doc;
}

}  // namespace

class MetaBlockTest : public ztest::LoggedTest {
protected:
    void SetUp() override
    {
        LoggedTest::SetUp();
        // 2026-12-15 05:47:06 UTC
        gf_setTestClock(SystemTime{} + std::chrono::seconds(1797313626));
    }
    void TearDown() override
    {
        gf_setTestClock(std::nullopt);
        LoggedTest::TearDown();
    }
};

TEST_F(MetaBlockTest, WrittenBlockReadsBackThroughSaveAndLoad)
{
    // Both rounds save under one file name, so the second must replace the first: its MSFS entry
    // has to read 2024.
    for (const bool msfs2020 : {true, false}) {
        pugi::xml_document doc;
        doc.append_child("parameters");
        ASSERT_TRUE(gf_addMeta(doc, "(c) the airport's makers", msfs2020));
        doc.append_child("airport").append_attribute("icao") = "EHAM";
        ASSERT_TRUE(gf_saveXml(doc, "EHAM.xml"));

        pugi::xml_document loaded;
        ASSERT_TRUE(loaded.load_file("EHAM.xml"));
        MetaInfo info;
        ASSERT_TRUE(gf_checkMeta(loaded, info));
        EXPECT_EQ(info.author, "Zavik");
        EXPECT_EQ(info.version, "10.4.3");
        EXPECT_EQ(info.date, "Dec 15, 2026");

        // The entries in their order, each with name first, then value.
        const pugi::xml_node meta = loaded.child("meta");
        std::vector<std::pair<std::string, std::string>> entries;
        for (const auto& e : meta.children("info")) {
            EXPECT_STREQ(e.first_attribute().name(), "name");
            EXPECT_STREQ(e.first_attribute().next_attribute().name(), "value");
            entries.emplace_back(e.attribute("name").value(), e.attribute("value").value());
        }
        const std::vector<std::pair<std::string, std::string>> expected = {
            {"author", "Zavik"},
            {"version", "10.4.3"},
            {"date", "Dec 15, 2026"},
            {"copyright", "(c) the airport's makers"},
            {"MSFS", msfs2020 ? "2020" : "2024"},
        };
        EXPECT_EQ(entries, expected);
        EXPECT_TRUE(loaded.child("airport"));  // several top-level elements side by side
    }
}

TEST_F(MetaBlockTest, ABlockWithoutDateFailsAfterReadingAuthor)
{
    const auto doc = lf_parse(R"(<parameters/><meta><info name="author" value="Zavik"/>)"
                              R"(<info name="version" value="10.4.3"/></meta>)");
    // The version is present in the text, so its staying empty shows that the check stops at the
    // missing date instead of reading all it can.
    MetaInfo info{"", "stale", ""};
    EXPECT_FALSE(gf_checkMeta(doc, info));
    EXPECT_EQ(info.author, "Zavik");
    EXPECT_EQ(info.date, "");
    EXPECT_EQ(info.version, "");  // not read
    EXPECT_TRUE(logHas("===> meta data incorrect?"));
}

TEST_F(MetaBlockTest, FilesWithoutABlockOrWithANestedOneFail)
{
    // In the second text the block lies one level down, while the query path starts at the root
    // with /meta, so its author is not found.
    for (const char* text : {"<airport/>", R"(<x><meta><info name="author" value="Zavik"/></meta></x>)"}) {
        const auto doc = lf_parse(text);
        EXPECT_FALSE(gf_checkMeta(doc)) << text;
    }
}

TEST_F(MetaBlockTest, ReadMetaInfo)
{
    const auto doc = lf_parse(R"(<meta><info name="author"/><info name="date" value="a"/>)"
                              R"(<info name="date" value="b"/></meta>)");
    // The leftover text shows that a valueless and a missing entry both clear the output; only the
    // return value tells them apart.
    std::string value = "stale";
    EXPECT_TRUE(gf_readMetaInfo(doc, "author", value));
    EXPECT_EQ(value, "");  // present without a value
    EXPECT_TRUE(gf_readMetaInfo(doc, "date", value));
    EXPECT_EQ(value, "a");  // the first one
    EXPECT_FALSE(gf_readMetaInfo(doc, "version", value));
    EXPECT_EQ(value, "");

    // A name that breaks the query: logged, value untouched, true.
    value = "kept";
    // The apostrophe ends the quoted name early, which leaves no valid XPath. A true result
    // therefore does not prove that an entry was found.
    EXPECT_TRUE(gf_readMetaInfo(doc, "it's", value));
    EXPECT_EQ(value, "kept");
    EXPECT_EQ(logLines().size(), 1u);
}

TEST_F(MetaBlockTest, XPathText)
{
    EXPECT_EQ(gf_metaInfoXPath("author"), "/meta/info[@name='author']");
}
