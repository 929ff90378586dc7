#include "shell/startup/folder_tree.h"

#include "support/logged_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;

class FolderTreeTest : public ztest::LoggedTest {
protected:
    // Every folder below the working folder but docs, as "a/b".
    std::set<std::string> folders() const
    {
        std::set<std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(work())) {
            const fs::path relative = fs::relative(entry.path(), work());
            if (entry.is_directory() && *relative.begin() != "docs") {
                found.insert(relative.generic_string());
            }
        }
        return found;
    }

    // What a file-system error raised by the tree says.
    static std::string treeError()
    {
        try {
            gf_createFolderTree();
        } catch (const fs::filesystem_error& e) {
            return e.what();
        }
        return "no error";
    }
};

TEST_F(FolderTreeTest, AnEmptyFolderGetsTheFifteenFoldersAndASecondRunChangesNothing)
{
    const std::set<std::string> expected{
        "output",
        "output/info",
        "output/errors",
        "airports",
        "airports/learned",
        "airports/learned2024",
        "airports/learned/stock",
        "airports/learned2024/stock",
        "airports/learned/simaddon",
        "airports/learned2024/simaddon",
        "airports/learned/thirdparty",
        "airports/learned2024/thirdparty",
        "airports/my_simaddon",
        "airports/my_thirdparty",
        "airports/my_thirdparty2024",
    };
    gf_createFolderTree();
    EXPECT_EQ(folders(), expected);
    EXPECT_FALSE(fs::exists("airports/my_simaddon2024"));  // made by the links download

    ztest::writeFile("airports/learned/stock/EHAM.xml", "<learned/>");
    ztest::writeFile("airports/my_thirdparty/EGLL.xml", "<mine/>");
    const auto logBefore = logLines();
    gf_createFolderTree();
    EXPECT_EQ(folders(), expected);
    EXPECT_EQ(ztest::readFile("airports/learned/stock/EHAM.xml"), "<learned/>");
    EXPECT_EQ(ztest::readFile("airports/my_thirdparty/EGLL.xml"), "<mine/>");
    EXPECT_EQ(logLines(), logBefore);  // it writes nothing to the log
}

TEST_F(FolderTreeTest, TheLeftoversOfAnOlderReleaseGoWithTheirContents)
{
    ztest::writeFile("airports/archive/stock/EHAM.xml", "old");
    ztest::writeFile("airports/archive/simaddon/EDDF.xml", "old");
    ztest::writeFile("airports/archive/thirdparty/Pub/KJFK.xml", "old");
    ztest::writeFile("airports/archive/thirdparty/top.txt", "old");
    ztest::writeFile("input/regcodesAIG/a.txt", "old");
    ztest::writeFile("input/AIG-regcodes.xml", "old");
    ztest::writeFile("input/dbase.xml", "old");
    // What the program ships and what is not a leftover stays.
    ztest::writeFile("input/fixes.xml", "keep");
    ztest::writeFile("input/regcodesaig/a.txt", "keep");  // names match in their exact case only

    gf_createFolderTree();
    for (const char* gone : {"airports/archive", "input/regcodesAIG", "input/AIG-regcodes.xml", "input/dbase.xml"}) {
        EXPECT_FALSE(fs::exists(gone)) << gone;
    }
    EXPECT_EQ(ztest::readFile("input/fixes.xml"), "keep");
    EXPECT_EQ(ztest::readFile("input/regcodesaig/a.txt"), "keep");
    EXPECT_TRUE(fs::is_directory("airports/learned2024/thirdparty"));
}

TEST_F(FolderTreeTest, AFileInPlaceOfAFolderIsAFileSystemErrorNamingTheOperation)
{
    struct Case {
        const char* file;       // a plain file where a folder belongs
        const char* operation;  // in the error's text
        const char* path;
    };
    // "output" exists (as a file), so its sub-folders fail; a user-airport
    // folder that is not a folder is made, which fails.
    const Case cases[] = {
        {"output", "create_directory", "output/info"},
        {"airports/learned2024", "create_directory", "airports/learned2024/stock"},
        {"airports/my_thirdparty2024", "create_directory", "airports/my_thirdparty2024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        fs::remove_all("output");
        fs::remove_all("airports");
        ztest::writeFile(c.file, "not a folder");
        const std::string error = treeError();
        EXPECT_NE(error.find(c.operation), std::string::npos) << error;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
    }
}

TEST_F(FolderTreeTest, AStatusThatCannotBeReadIsRaisedAsSuch)
{
    // A link to itself: its status fails with "too many levels of links", not "not found".
    struct Case {
        const char* loop;
        const char* operation;
    };
    const Case cases[] = {
        {"airports/learned", "exists"},
        {"airports/my_simaddon", "status"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loop);
        fs::remove_all("airports");
        fs::create_directories("airports");
        fs::create_symlink(fs::path(c.loop).filename(), c.loop);
        const std::string error = treeError();
        EXPECT_NE(error.find(c.operation), std::string::npos) << error;
        EXPECT_NE(error.find(c.loop), std::string::npos) << error;
    }
}
