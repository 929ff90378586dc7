/*
 * Builds archives with ZipWriter, then opens them with ZipArchive and checks the listing, the
 * contents and the error results. Other tests damage an archive on disk, open files that are no
 * archive and aim the writer at a missing folder. A writer has to be created before anything is
 * added, and it puts the file on disk only when it is closed or destroyed, so each test ends the
 * writer before a reader opens the same name.
 */
#include "foundation/files/zip_archive.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <sstream>

namespace fs = std::filesystem;

class ZipArchiveTest : public ztest::WorkDirTest {};

TEST_F(ZipArchiveTest, ABuiltArchiveIsListedAndReadBack)
{
    // 1500000 bytes need three chunks of 524288 bytes, the last one only partly filled, so the
    // loop over chunks and its remainder are both exercised.
    const std::string big(1500000, 'x');  // larger than one 512 KiB chunk
    {
        ZipWriter writer("links.zip");
        ASSERT_TRUE(writer.create());
        ASSERT_TRUE(writer.addFolder("links"));
        ASSERT_TRUE(writer.addText("links/EGLL.xml", "archive/thirdparty/Orbx/EGLL.xml"));
        ASSERT_TRUE(writer.addText("empty.txt", ""));
        ASSERT_TRUE(writer.addText("big.bin", big));
        ASSERT_TRUE(writer.close());
    }
    ZipArchive archive("links.zip");
    ASSERT_TRUE(archive.open());
    const auto entries = archive.entries();
    // The folder counts as an entry of its own, and the indexes below rely on entries being listed
    // in the order they were added.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].name, "links/");
    EXPECT_TRUE(entries[0].isFolder());
    EXPECT_EQ(entries[1].name, "links/EGLL.xml");
    EXPECT_FALSE(entries[1].isFolder());
    EXPECT_EQ(entries[1].size, 32u);
    EXPECT_EQ(entries[3].size, big.size());

    EXPECT_EQ(archive.readAsText(entries[1]), "archive/thirdparty/Orbx/EGLL.xml");
    // An empty entry gives an empty text; nullopt is kept for failure, as after the close below.
    EXPECT_EQ(archive.readAsText(entries[2]), "");

    std::ostringstream out;
    EXPECT_EQ(archive.readContent(entries[3], out), 0);
    EXPECT_EQ(out.str(), big);
    std::ostringstream small;
    // The 32 bytes take six full chunks and a last one of 2 bytes.
    EXPECT_EQ(archive.readContent(entries[1], small, 5), 0);  // in chunks of 5 bytes
    EXPECT_EQ(small.str(), "archive/thirdparty/Orbx/EGLL.xml");

    std::ostringstream refusing;
    // With badbit set every write to the stream fails, so the result must be the stream's error
    // code and not 0.
    refusing.setstate(std::ios::badbit);
    EXPECT_EQ(archive.readContent(entries[1], refusing), ZipArchive::streamWriteFailed);

    archive.close();
    EXPECT_FALSE(archive.isOpen());
    EXPECT_TRUE(archive.entries().empty());
    // The entries vector is a copy, so its elements outlive the close and the refusal comes from
    // the archive being closed.
    EXPECT_EQ(archive.readAsText(entries[1]), std::nullopt);
    EXPECT_EQ(archive.readContent(entries[1], out), ZipArchive::notOpen);
}

TEST_F(ZipArchiveTest, WhatIsNoArchiveDoesNotOpen)
{
    ztest::writeFile("not.zip", "this is a 404 page, not an archive");
    ZipArchive notZip("not.zip");
    EXPECT_FALSE(notZip.open());
    ZipArchive missing("missing.zip");
    EXPECT_FALSE(missing.open());

    // A damaged entry: the stored bytes no longer fit their checksum.
    {
        ZipWriter writer("damaged.zip");
        ASSERT_TRUE(writer.create());
        ASSERT_TRUE(writer.addText("dbase.xml", std::string(64, 'a')));
        ASSERT_TRUE(writer.close());
    }
    std::string bytes = ztest::readFile("damaged.zip");
    const auto at = bytes.find(std::string(8, 'a'));
    if (at != std::string::npos) {  // stored uncompressed: flip a content byte
        bytes[at] = 'b';
    } else {
        const auto name = bytes.find("dbase.xml");
        ASSERT_NE(name, std::string::npos);
        // The first hit of the name is in the entry's local header, ahead of the data, as the zip
        // directory comes last. The name is 9 characters long, so the offset counts on from its
        // end.
        bytes[name + 9 + 2] ^= 0x55;  // a byte of the compressed data
    }
    ztest::writeFile("damaged.zip", bytes);
    ZipArchive damaged("damaged.zip");
    // Opening still succeeds because the archive's directory is intact; the damage shows only when
    // the content is read.
    ASSERT_TRUE(damaged.open());
    const auto entries = damaged.entries();
    ASSERT_EQ(entries.size(), 1u);
    std::ostringstream out;
    EXPECT_NE(damaged.readContent(entries[0], out), 0);
    EXPECT_EQ(damaged.readAsText(entries[0]), std::nullopt);
}

TEST_F(ZipArchiveTest, WriterFailsWithoutAFolderAndReplacesAnOldArchive)
{
    ZipWriter nowhere("missing/out.zip");
    ASSERT_TRUE(nowhere.create());  // libzip writes only at close
    ASSERT_TRUE(nowhere.addText("a.txt", "a"));
    EXPECT_FALSE(nowhere.close());
    EXPECT_FALSE(ZipWriter("x.zip").addText("a", "b"));  // not created

    // Both rounds write the same file name. The single entry holding "second" shows that the old
    // archive is replaced and not extended.
    for (const char* content : {"first", "second"}) {
        ZipWriter writer("again.zip");
        ASSERT_TRUE(writer.create());
        ASSERT_TRUE(writer.addText("only.txt", content));
    }  // the destructor writes it
    ZipArchive archive("again.zip");
    ASSERT_TRUE(archive.open());
    const auto entries = archive.entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(archive.readAsText(entries[0]), "second");
}
