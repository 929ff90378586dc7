/*
 * The tests set up small folder trees and check what the helpers count, list and remove in them.
 * They pin down two habits: a missing folder is mostly harmless, but listing airport codes from
 * one throws, and links are removed without touching what they point to. Folders nested too deep
 * end in numbered user errors, 5 for the plain clearing and 6 for the third-party archive.
 */
#include "foundation/exceptions.h"
#include "foundation/files/folder_helpers.h"
#include "foundation/program_paths.h"
#include "support/logged_test.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

class FolderHelpersTest : public ztest::LoggedTest {
protected:
    // The airport-file fixture: two airport files, three that are not, a folder.
    void makeAirportFolder(const fs::path& folder)
    {
        // Only EHAM.xml and KJFK.XML have a four-character name and the xml extension in any case.
        // EDDF.txt fails on its extension, LFPG2 and ABC on their length. ABCD.xml, made below,
        // has a fitting name but is a folder.
        for (const char* name : {"EHAM.xml", "KJFK.XML", "EDDF.txt", "LFPG2.xml", "ABC.xml"}) {
            ztest::writeFile(folder / name, "<x/>");
        }
        fs::create_directories(folder / "ABCD.xml");
    }
};

TEST_F(FolderHelpersTest, RemoveIfExists)
{
    ztest::writeFile("f.txt", "x");
    EXPECT_TRUE(gf_removeIfExists("f.txt"));
    EXPECT_FALSE(fs::exists("f.txt"));
    // A file that is already gone counts as removed, so callers need not ask first.
    EXPECT_TRUE(gf_removeIfExists("f.txt"));
    ztest::writeFile("full/inner.txt", "x");
    // Only an empty folder could be removed this way; one with content throws instead of losing
    // it.
    EXPECT_THROW(gf_removeIfExists("full"), fs::filesystem_error);
}

TEST_F(FolderHelpersTest, CountFilesCountsRegularFilesDirectlyInside)
{
    makeAirportFolder("airports");
    ztest::writeFile("airports/ABCD.xml/deeper.xml", "<x/>");
    // The five files count whatever their names. The folder ABCD.xml and the file inside it don't.
    EXPECT_EQ(gf_countFiles("airports"), 5);
    EXPECT_EQ(gf_countFiles("missing"), 0);
    EXPECT_EQ(gf_countFiles("airports/EHAM.xml"), 0);  // not a folder
}

TEST_F(FolderHelpersTest, ListIcaoXmlFiles)
{
    makeAirportFolder("airports");
    EXPECT_EQ(gf_listIcaoXmlFiles("airports"), (Names{"EHAM", "KJFK"}));

    // Sorted without case; a code present as two files is listed once.
    ztest::writeFile("airports/eham.XML", "<x/>");
    ztest::writeFile("airports/EGLL.Xml", "<x/>");
    ztest::writeFile("airports/ÄBCD.xml", "<x/>");  // four characters, five bytes
    // EHAM.xml and eham.XML give one entry in upper case. Ä counts as one character although UTF-8
    // needs two bytes for it, and it sorts after the plain letters, not beside A.
    EXPECT_EQ(gf_listIcaoXmlFiles("airports"), (Names{"EGLL", "EHAM", "KJFK", "ÄBCD"}));
    EXPECT_THROW(gf_listIcaoXmlFiles("missing"), fs::filesystem_error);
}

TEST_F(FolderHelpersTest, RemoveFilesInFolderEmptiesOneLevel)
{
    makeAirportFolder("links");
    fs::create_symlink(work() / "keep", "links/dangling");
    fs::create_directories("keep");
    ztest::writeFile("keep/precious.txt", "x");
    fs::create_directory_symlink(work() / "keep", "links/linked");
    gf_removeFilesInFolder("links");
    EXPECT_TRUE(fs::is_empty("links"));
    EXPECT_TRUE(fs::exists("keep/precious.txt"));  // links are removed, not followed

    // A missing folder and a path that is a plain file are both passed over in silence, and the
    // file is kept.
    EXPECT_NO_THROW(gf_removeFilesInFolder("missing"));
    ztest::writeFile("file.txt", "x");
    EXPECT_NO_THROW(gf_removeFilesInFolder("file.txt"));
    EXPECT_TRUE(fs::exists("file.txt"));
}

TEST_F(FolderHelpersTest, RemoveFilesInFolderRaisesUserError5OnANonEmptySubFolder)
{
    ztest::writeFile("links/sub/inner.txt", "x");
    try {
        gf_removeFilesInFolder("links");
        ADD_FAILURE() << "no error";
    } catch (const zvk::UserErrorException& e) {
        // The number at the start comes from the user error's code, and the text must name the
        // sub-folder so that the user can find it.
        EXPECT_EQ(std::string(e.what()).rfind("5: ", 0), 0u) << e.what();
        EXPECT_NE(std::string(e.what()).find("links/sub"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(fs::exists("links/sub/inner.txt"));
}

TEST_F(FolderHelpersTest, ClearThirdpartyArchiveRemovesFilesThenTopLevelEntries)
{
    const fs::path archive = g_archiveThirdpartyDir();
    ztest::writeFile(archive / "Orbx" / "EGLC.xml", "<x/>");
    ztest::writeFile(archive / "Orbx" / "EGKB.xml", "<x/>");
    ztest::writeFile(archive / "FlyTampa" / "EKCH.xml", "<x/>");
    ztest::writeFile(archive / "loose.xml", "<x/>");
    fs::create_directories("outside");
    ztest::writeFile("outside/keep.xml", "<x/>");
    fs::create_directory_symlink(work() / "outside", archive / "linked");
    // Files inside the sub-folders go first, then the top-level entries, which by then are empty
    // folders, loose files or links. The link to outside must go without its target being emptied.
    gf_clearThirdpartyArchive();
    EXPECT_TRUE(fs::is_empty(archive));
    EXPECT_TRUE(fs::exists("outside/keep.xml"));

    fs::remove(archive);
    EXPECT_NO_THROW(gf_clearThirdpartyArchive());  // no folder: nothing happens
}

TEST_F(FolderHelpersTest, ClearThirdpartyArchiveRaisesUserError6OnFoldersTwoDeep)
{
    const fs::path archive = g_archiveThirdpartyDir();
    // Once its file is deleted, Orbx still holds the empty folder 2024. Removing Orbx therefore
    // fails, and that failure becomes user error 6.
    ztest::writeFile(archive / "Orbx" / "2024" / "EGLC.xml", "<x/>");
    try {
        gf_clearThirdpartyArchive();
        ADD_FAILURE() << "no error";
    } catch (const zvk::UserErrorException& e) {
        EXPECT_EQ(std::string(e.what()).rfind("6: ", 0), 0u) << e.what();
    }
    EXPECT_FALSE(fs::exists(archive / "Orbx" / "2024" / "EGLC.xml"));  // the files went first
}
