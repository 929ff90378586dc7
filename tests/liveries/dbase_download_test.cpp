#include "liveries/aircraft_dbase.h"

#include "dbase_fixture.h"
#include "foundation/exceptions.h"
#include "foundation/files/file_replace.h"
#include "foundation/program_paths.h"
#include "foundation/settings/settings_catalogue.h"
#include "foundation/files/zip_archive.h"
#include "liveries/aircraft_types.h"
#include "liveries/data_downloads.h"
#include "standin_server.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using dbtest::DbaseText;
using dbtest::dbElement;

class DbaseDownloadTest : public dbtest::DbaseTest {
protected:
    void SetUp() override
    {
        DbaseTest::SetUp();
        fs::create_directories(serverRoot() / "dbase");
        fs::create_directories(serverRoot() / "aig");
        server.serveDownloads(serverRoot());
        server.start();
        g_parDownloadBaseUrl.assign(server.downloadBaseUrl());
    }

    void TearDown() override
    {
        server.stop();
        // The setting is a global that outlives the fixture; left as it was, it would point later
        // tests at a stopped server.
        g_parDownloadBaseUrl.assign("");
        DbaseTest::TearDown();
    }

    fs::path serverRoot() const { return root() / "server"; }

    // A name ending in '/' becomes a folder entry and its text is ignored; names must not be
    // empty, since back() is called on them. A failing ASSERT leaves only this helper, and the
    // calling test goes on.
    static void writeZip(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& entries)
    {
        ZipWriter zip(path);
        ASSERT_TRUE(zip.create());
        for (const auto& [name, text] : entries) {
            ASSERT_TRUE(name.back() == '/' ? zip.addFolder(name) : zip.addText(name, text));
        }
        ASSERT_TRUE(zip.close());
    }

    // Expects gf_readDbase to throw. An exception of another type is not caught here and fails the
    // test through the framework.
    static void expectSysError23()
    {
        try {
            gf_readDbase();
            ADD_FAILURE() << "no error";
        } catch (const zvk::SysErrorException& e) {
            EXPECT_EQ(std::string(e.what()), "sys error 23: data base could not be read from on-line?");
        }
    }

    standin::StandinServer server;
};

TEST_F(DbaseDownloadTest, TheDataBaseIsDownloadedReadAndItsFilesRemoved)
{
    // DbaseText already holds the other sections, so only the registrations are added. A320 is
    // Large below because the default "large" section lists it.
    DbaseText db;
    db.set("dbase", dbElement("D-AIPA", "DLH", "A320", "", "0") + dbElement("PH-BXA", "KLM", "B738", "", "0"));
    // The last file entry is the data base; a folder entry and an earlier file do not count.
    writeZip(serverRoot() / "dbase" / "dbase.zip",
             {{"old.xml", "<not the data base/>"}, {"data/", ""}, {"data/dbase.xml", db.text()}});
    EXPECT_TRUE(gf_readDbase());
    EXPECT_EQ(g_regcodeTable.size(), 2u);
    EXPECT_EQ(gf_typeCategory("A320"), g_categoryLarge);
    EXPECT_TRUE(logHas("2 dbase records read"));
    EXPECT_FALSE(fs::exists(g_dbaseTempFile()));
    EXPECT_FALSE(fs::exists(g_dbaseZip()));
}

TEST_F(DbaseDownloadTest, AFailedDownloadOrUnpackIsSysError23)
{
    // Nothing on the server.
    expectSysError23();
    EXPECT_TRUE(logHas("===> downloading dbase failed?"));

    // An archive that is none, and one without a file entry: an older target is removed.
    for (const bool noZip : {true, false}) {
        if (noZip) {
            ztest::writeFile(serverRoot() / "dbase" / "dbase.zip", "PK but not really a zip archive");
        } else {
            writeZip(serverRoot() / "dbase" / "dbase.zip", {{"only/", ""}});
        }
        // A readable older data base is put at the target on purpose: if a failed unpack left it
        // there, the read could succeed with outdated records instead of ending in the error.
        ztest::writeFile(g_dbaseTempFile(), DbaseText().text());
        expectSysError23();
        EXPECT_FALSE(fs::exists(g_dbaseTempFile()));
        EXPECT_FALSE(fs::exists(g_dbaseZip()));
    }
    // One line from each round of the loop; the first call failed at the download and never got as
    // far as unpacking.
    EXPECT_EQ(logCount("===> unzipping dbase failed?"), 2);
}

TEST_F(DbaseDownloadTest, RegistrationCodesComeTheSameWay)
{
    const fs::path target = g_inputDir() / "temp.xml";
    // The aig folder on the server is still empty, so this fails at the download.
    EXPECT_FALSE(gf_updateAigRegcodes(target));
    EXPECT_TRUE(logHas("===> downloading AIG-regcodes failed?"));

    writeZip(serverRoot() / "aig" / "AIG-regcodes.zip", {{"AIG-regcodes.xml", "<AIG-regcodes/>"}});
    EXPECT_TRUE(gf_updateAigRegcodes(target));
    EXPECT_EQ(ztest::readFile(target), "<AIG-regcodes/>");
    EXPECT_FALSE(fs::exists(g_aigRegcodesZip()));

    // The target still holds the codes of the successful call above. An unreadable archive takes
    // them away, unlike a failed write, which the next test covers.
    ztest::writeFile(serverRoot() / "aig" / "AIG-regcodes.zip", "broken");
    EXPECT_FALSE(gf_updateAigRegcodes(target));
    EXPECT_FALSE(fs::exists(target));
    EXPECT_TRUE(logHas("===> unzipping AIG-regcodes failed?"));
}

TEST_F(DbaseDownloadTest, AFullDiskKeepsTheCodesUnpackedLastTime)
{
    const fs::path target = g_inputDir() / "temp.xml";
    ztest::writeFile(target, "<AIG-regcodes last=\"time\"/>");
    // The 9000 bytes of text exceed the 4096 allowed below, so the write breaks off part way
    // through unpacking.
    writeZip(serverRoot() / "aig" / "AIG-regcodes.zip", {{"AIG-regcodes.xml", std::string(9000, 'r')}});
    gf_failFileWritesAfterForTest(4096);
    EXPECT_FALSE(gf_updateAigRegcodes(target));
    // The write limit is global, so it is lifted before anything else is written. The check before
    // it is an EXPECT, which does not leave the test, so this line is reached even when that check
    // fails.
    gf_failFileWritesAfterForTest(-1);
    EXPECT_EQ(ztest::readFile(target), "<AIG-regcodes last=\"time\"/>") << "whole, as the last unpack left it";
    EXPECT_TRUE(logHas("===> could not write " + target.string() + ": write: No space left on device"));
    EXPECT_TRUE(logHas("===> unzipping AIG-regcodes failed?"));
    EXPECT_FALSE(fs::exists(g_aigRegcodesZip()));
}
