/*
 * The tests check that a file is replaced as a whole or not at all. New content goes to a
 * temporary beside the target, which is then renamed over it, so a failure at any step leaves the
 * old file and no temporary. Special targets get their own tests: devices are written in place,
 * and links and access rights are kept. The last test plants temporaries from an earlier process
 * and checks which of them a save clears away. Two global test switches, one for write failures
 * and one for temporary names, are put back after each test.
 */
#include "foundation/files/file_replace.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>

namespace fs = std::filesystem;

class FileReplaceTest : public ztest::WorkDirTest {
protected:
    void TearDown() override
    {
        // Both switches are global and -1 turns them off. Without this, a test that stopped early
        // would leave later saves failing or using a fixed name.
        gf_failFileWritesAfterForTest(-1);
        gf_setTempNameForTest(-1, 0);
        ztest::WorkDirTest::TearDown();
    }
    static std::size_t filesIn(const fs::path& folder)
    {
        // This counts each entry, folders as well as files, so a forgotten temporary raises the
        // number.
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }
    static std::set<std::string> namesIn(const fs::path& folder)
    {
        std::set<std::string> names;
        for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
            names.insert(e.path().filename().string());
        }
        return names;
    }
};

TEST_F(FileReplaceTest, ReplacesWholeAndLeavesNoTemporary)
{
    fs::create_directory("out");
    ztest::writeFile("out/a.xml", "old content, longer than the new one\n");
    std::string error;
    ASSERT_TRUE(gf_replaceFile("out/a.xml", "new\n", &error)) << error;
    EXPECT_EQ(ztest::readFile("out/a.xml"), "new\n");
    // This form hands the caller a stream to write to instead of taking finished text; the
    // replacing works the same way.
    ASSERT_TRUE(gf_replaceFileFrom("out/b.txt", [](std::ostream& out) { out << "line 1\nline 2\n"; }));
    EXPECT_EQ(ztest::readFile("out/b.txt"), "line 1\nline 2\n");
    ASSERT_TRUE(gf_replaceFile("out/empty.txt", ""));
    EXPECT_EQ(ztest::readFile("out/empty.txt"), "");
    // The three are a.xml, b.txt and empty.txt; a fourth would be a temporary left behind.
    EXPECT_EQ(filesIn("out"), 3u);
}

TEST_F(FileReplaceTest, FailuresKeepTheOldFile)
{
    fs::create_directory("out");
    ztest::writeFile("out/a.xml", "old\n");
    // The text must be longer than the 4096 bytes at which writing is made to fail, so that the
    // failure comes after part of it is written.
    const std::string big(10000, 'x');

    // A disk that fills half way through the write.
    gf_failFileWritesAfterForTest(4096);
    std::string error;
    EXPECT_FALSE(gf_replaceFile("out/a.xml", big, &error));
    EXPECT_NE(error.find("write"), std::string::npos) << error;
    gf_failFileWritesAfterForTest(-1);
    EXPECT_EQ(ztest::readFile("out/a.xml"), "old\n");
    EXPECT_EQ(filesIn("out"), 1u);

    // A writer that fails, a folder that does not exist, a folder in the way.
    EXPECT_FALSE(gf_replaceFileFrom("out/a.xml", [](std::ostream& out) { out.setstate(std::ios::failbit); }));
    // The writer returns nothing and tells of its failure only through the stream's state, so that
    // state must be checked before the rename.
    EXPECT_EQ(ztest::readFile("out/a.xml"), "old\n");
    EXPECT_FALSE(gf_replaceFile("missing/a.xml", "x"));
    fs::create_directory("out/dir");
    // Here the content is written without trouble and only the last step fails, as a file can't be
    // renamed over a folder. The error text therefore names the rename, not the write.
    EXPECT_FALSE(gf_replaceFile("out/dir", "x", &error));
    EXPECT_NE(error.find("rename"), std::string::npos) << error;
    // The two entries are a.xml and dir.
    EXPECT_EQ(filesIn("out"), 2u);
}

TEST_F(FileReplaceTest, ADeviceIsWrittenInPlaceAndItsFailureReported)
{
    // Renamed over, /dev/full would become a plain file (tests run as root).
    std::string error;
    // On Linux /dev/full refuses each write with "no space left", which gives a real disk error
    // without filling a disk.
    EXPECT_FALSE(gf_replaceFile("/dev/full", "links\n", &error));
    EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    // The device must also be recognised through a link, since the link's own name says nothing of
    // what lies behind it.
    fs::create_symlink("/dev/full", "full");
    EXPECT_FALSE(gf_replaceFile("full", "links\n"));
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    EXPECT_TRUE(gf_replaceFile("/dev/null", "gone\n"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(FileReplaceTest, ALinkStaysALinkAndTheAccessRightsStay)
{
    fs::create_directory("data");
    ztest::writeFile("data/RealTraffic.lic", "old key\n");
    // Rights for the owner alone are narrower than a new file usually gets, so a replacement that
    // forgot to copy them would show.
    fs::permissions("data/RealTraffic.lic", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink("data/RealTraffic.lic", "link.lic");

    ASSERT_TRUE(gf_replaceFile("link.lic", "new key\n"));
    EXPECT_TRUE(fs::is_symlink("link.lic"));
    EXPECT_EQ(ztest::readFile("data/RealTraffic.lic"), "new key\n");
    EXPECT_EQ(fs::status("data/RealTraffic.lic").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // The temporary belongs beside the real file, in the data folder, and must be gone from there
    // too.
    EXPECT_EQ(filesIn("data"), 1u);
}


// A process that crashed while it wrote left temporaries; this process may
// have got its id. Its own names never fail a save, and the old leftovers go.
TEST_F(FileReplaceTest, LeftoversOfACrashNeitherFailASaveNorStay)
{
    fs::create_directory("out");
    ztest::writeFile("out/a.xml", "old\n");
    const auto beforeStart = fs::file_time_type::clock::now() - std::chrono::hours(1);
    // A leftover is the target's name, ".tmp", a number, "-" and a number. The one for b.xml shows
    // that saving a.xml also clears old temporaries of other files in the same folder.
    const char* const leftovers[] = {"a.xml.tmp4242-0", "a.xml.tmp4242-3", "b.xml.tmp17-5"};
    // Names of the same start that are not the helper's own.
    const char* const others[] = {"a.xml.tmp", "a.xml.tmp4242", "a.xml.tmp4242-0x", "a.xml.tmp-1", "notes.tmp1-2.txt"};
    for (const char* name : leftovers) {
        ztest::writeFile(fs::path("out") / name, "cut");
        fs::last_write_time(fs::path("out") / name, beforeStart);
    }
    // These are just as old as the leftovers, so only their names can save them: a number is
    // missing, as in "a.xml.tmp4242", or more text follows, as in "a.xml.tmp4242-0x".
    for (const char* name : others) {
        ztest::writeFile(fs::path("out") / name, "kept");
        fs::last_write_time(fs::path("out") / name, beforeStart);
    }
    // Written since this process started: another writer's, left alone.
    ztest::writeFile("out/a.xml.tmp4242-1", "in use");

    gf_setTempNameForTest(4242, 1);  // the next name is the one in use
    std::string error;
    ASSERT_TRUE(gf_replaceFile("out/a.xml", "new\n", &error)) << error;
    EXPECT_EQ(ztest::readFile("out/a.xml"), "new\n");
    // Besides the new a.xml, only the file in use and the foreign names remain. The temporary of
    // this save, which had to move on to another name, is gone as well.
    std::set<std::string> expected{"a.xml", "a.xml.tmp4242-1"};
    expected.insert(std::begin(others), std::end(others));
    EXPECT_EQ(namesIn("out"), expected);
    EXPECT_EQ(ztest::readFile("out/a.xml.tmp4242-1"), "in use");
}
