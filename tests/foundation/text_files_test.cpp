/*
 * Tests reading and writing of plain text files by whole lines. Readers strip LF and CR LF and
 * append to the caller's container, while TextFile replaces its own lines on each read. Writers
 * end lines with a bare LF and replace earlier content, but only once everything has been written:
 * when a write fails, the old file must survive. Failures are provoked by a test hook that cuts
 * writing off after a set number of bytes, and by a device that is always full.
 */
#include "foundation/files/file_replace.h"
#include "foundation/files/text_files.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <functional>
#include <list>

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

class TextFilesTest : public ztest::WorkDirTest {};

TEST_F(TextFilesTest, ReadersDropLineEndsOfBothKinds)
{
    const struct {
        const char* name;
        const char* content;
        Lines lines;
    } cases[] = {
        {"crlf.txt", "EHAM,A12\r\n\r\nEDDF\r\n", {"EHAM,A12", "", "EDDF"}},
        {"lf.txt", "EHAM,A12\n\nEDDF", {"EHAM,A12", "", "EDDF"}},
        {"mixed.txt", "a\r\nb\nc\r", {"a", "b", "c"}},
        {"inner-cr.txt", "a\rb\r\n", {"a\rb"}},
        {"empty.txt", "", {}},
    };
    for (const auto& c : cases) {
        ztest::writeFile(c.name, c.content);
        TextFileReader reader;
        ASSERT_TRUE(reader.open(c.name));
        // The entry already present shows that readLines appends. The list variant below starts
        // empty and is compared with the file's lines alone.
        Lines lines{"kept"};
        reader.readLines(lines);
        Lines expected{"kept"};
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        EXPECT_EQ(lines, expected) << c.name;

        std::list<std::string> list;
        TextFileReader again;
        ASSERT_TRUE(again.open(c.name));
        again.readLinesToList(list);
        EXPECT_EQ(Lines(list.begin(), list.end()), c.lines) << c.name;
    }
    TextFileReader missing;
    EXPECT_FALSE(missing.open("missing.txt"));
}

TEST_F(TextFilesTest, TextFileReadsAllOrNothing)
{
    ztest::writeFile("park.txt", "EHAM\r\nEDDF,B20\r\n");
    TextFile file{"park.txt", {}};
    // The result points at the object's own lines member, so it lives no longer than the TextFile,
    // and the next read changes what it shows.
    const auto* lines = file.readLines(10);
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(*lines, (Lines{"EHAM", "EDDF,B20"}));
    EXPECT_EQ(file.readLines(0), &file.lines);  // read again, not appended
    EXPECT_EQ(file.lines.size(), 2u);

    ztest::writeFile("empty.txt", "");
    TextFile empty{"empty.txt", {}};
    // An empty file gives null just like a missing one, so a caller cannot tell the two apart and
    // must test the pointer in both cases.
    EXPECT_EQ(empty.readLines(4), nullptr);
    TextFile missing{"missing.txt", {}};
    EXPECT_EQ(missing.readLines(4), nullptr);
}

TEST_F(TextFilesTest, WritersTruncateAndEndLines)
{
    ztest::writeFile("out.txt", "old content that is longer\n");
    ASSERT_TRUE(gf_writeLines({"EHAM", "", "EDDF"}, "out.txt"));
    EXPECT_EQ(ztest::readFile("out.txt"), "EHAM\n\nEDDF\n");
    ASSERT_TRUE(gf_writeLineList({"a", "b"}, "out.txt"));
    EXPECT_EQ(ztest::readFile("out.txt"), "a\nb\n");
    // With false no line end is added, so the file holds exactly the text given.
    ASSERT_TRUE(gf_writeTextFile("link/EGLL.xml", "link.txt", false));
    EXPECT_EQ(ztest::readFile("link.txt"), "link/EGLL.xml");
    ASSERT_TRUE(gf_writeTextFile("text", "link.txt", true));
    EXPECT_EQ(ztest::readFile("link.txt"), "text\n");
    // An empty list still counts as a write: it succeeds and leaves an empty file, not the
    // previous content.
    ASSERT_TRUE(gf_writeLines({}, "out.txt"));
    EXPECT_EQ(ztest::readFile("out.txt"), "");

    // A folder that does not exist, or a file in the way of one.
    EXPECT_FALSE(gf_writeLines({"a"}, "missing/out.txt"));
    EXPECT_FALSE(gf_writeTextFile("a", "out.txt/inner.txt", true));
    // The target is the working folder itself, which cannot be replaced by a file.
    EXPECT_FALSE(gf_writeLineList({"a"}, work()));

    {
        TextFileWriter writer;
        ASSERT_TRUE(writer.open("w.txt"));
        writer.writeLine("one");
        // write adds no line end, so the file ends in "two" without an LF.
        writer.write("two");
    }  // flushed and closed here
    EXPECT_EQ(ztest::readFile("w.txt"), "one\ntwo");
}

TEST_F(TextFilesTest, AFailedWriteIsAFailureAndKeepsTheOldFile)
{
    ztest::writeFile("links.txt", "old link\n");
    // Longer than the 4096 bytes allowed below, so each writer gets part of its data out before it
    // fails.
    const std::string link(9000, 'l');
    struct Case {
        const char* name;
        std::function<bool(std::string*)> write;
    };
    const Case cases[] = {
        {"gf_writeTextFile", [&](std::string* e) { return gf_writeTextFile(link, "links.txt", true, e); }},
        {"gf_writeLines", [&](std::string* e) { return gf_writeLines({link, link}, "links.txt", e); }},
        {"gf_writeLineList", [&](std::string* e) { return gf_writeLineList({link}, "links.txt", e); }},
        {"TextFileWriter", [&](std::string* e) {
             TextFileWriter writer;
             EXPECT_TRUE(writer.open("links.txt"));
             writer.writeLine(link);
             // Opening succeeds and the calls in between report nothing here, so the result of
             // close is what tells the caller that the data was lost. A caller who skips it would
             // miss the failure.
             return writer.close(e);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gf_failFileWritesAfterForTest(4096);  // the disk fills half way
        std::string error;
        EXPECT_FALSE(c.write(&error));
        // Switches the hook off again. It would otherwise stay set for later writes, including
        // those of other tests in the same process.
        gf_failFileWritesAfterForTest(-1);
        EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
        // The old text must be whole, neither emptied nor half overwritten. Each round relies on
        // this, as the file is written only once, before the loop.
        EXPECT_EQ(ztest::readFile("links.txt"), "old link\n");
    }
    std::string error;
    // /dev/full is a Linux device on which writes fail for lack of space, so this failure comes
    // from the system and not from the hook.
    EXPECT_FALSE(gf_writeTextFile(link, "/dev/full", false, &error));
    EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
    // Counts the entries in the working folder; a temporary left behind by a failed write there
    // would raise the number above 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(work()), fs::directory_iterator()), 2) << "no temporary left";
}
