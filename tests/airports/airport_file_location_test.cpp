#include "airports/files/airport_file_download.h"
#include "airports/files/airport_file_location.h"
#include "airports/files/airport_file_names.h"
#include "airports/files/learned_file_path.h"
#include "shell/download_server_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

class AirportFileLocationTest : public ztest::DownloadServerTest {
protected:
    // MSFS 2020 is set anew for each test because several tests switch the global off and do not
    // restore it.
    void SetUp() override
    {
        DownloadServerTest::SetUp();
        g_parMsfs2020.value = true;
        for (const char* folder : {"my_thirdparty", "my_thirdparty2024", "my_simaddon", "my_simaddon2024"}) {
            fs::create_directories(fs::path("airports") / folder);
        }
    }

    static void place(const std::string& path, const std::string& content = "<parkpositions/>\n")
    {
        ztest::writeFile(path, content);
    }

    // Counts exact matches, with the path written as it is passed to serve, so a repeated probe
    // shows up as a count of 2.
    long requestsFor(const std::string& path)
    {
        const auto paths = requestedPaths();
        return std::count(paths.begin(), paths.end(), path);
    }
};

TEST_F(AirportFileLocationTest, TheFirstFileFoundInTheSearchOrderWins)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> files;  // local path, content
        bool serverStock;
        const char* location;
    };
    const char* const xml = "<parkpositions/>\n";
    // The order is third party before simulator add-on, with the .txt link before the .xml in
    // each, and the server's stock file last. A refused or zero-length link lets the search go on,
    // but a link whose first line is blank ends it with an empty result, even with an xml beside
    // it and a stock file on the server.
    const Case cases[] = {
        {"the link beats the xml beside it",
         {{"airports/my_thirdparty/EDDM.txt", "archive/thirdparty/Northwind%20Scenery/EDDM.xml\n"},
          {"airports/my_thirdparty/EDDM.xml", xml}},
         true, "archive/thirdparty/Northwind%20Scenery/EDDM.xml"},
        {"third party beats simulator add-on",
         {{"airports/my_thirdparty/EDDM.xml", xml}, {"airports/my_simaddon/EDDM.txt", "archive/simaddon/EDDM.xml\n"}},
         false, "airports/my_thirdparty/EDDM.xml"},
        {"a CR after .xml is cut", {{"airports/my_simaddon/EDDM.txt", "archive/simaddon/EDDM.xml\r\nmore\r\n"}},
         false, "archive/simaddon/EDDM.xml"},
        {"a first line without l stops the search",
         {{"airports/my_thirdparty/EDDM.txt", "   \n"}, {"airports/my_thirdparty/EDDM.xml", xml}}, true, ""},
        {"an empty link is passed over",
         {{"airports/my_thirdparty/EDDM.txt", ""}, {"airports/my_simaddon/EDDM.xml", xml}}, false,
         "airports/my_simaddon/EDDM.xml"},
        {"a link leading out of the server's folder is refused",
         {{"airports/my_thirdparty/EDDM.txt", "archive/../../secret/EDDM.xml\n"},
          {"airports/my_thirdparty/EDDM.xml", xml}},
         false, "airports/my_thirdparty/EDDM.xml"},
        {"an absolute link is refused", {{"airports/my_simaddon/EDDM.txt", "/etc/EDDM.xml\n"}}, true,
         "archive/stock/EDDM.xml"},
        {"the server's stock archive comes last", {}, true, "archive/stock/EDDM.xml"},
        {"nothing anywhere", {}, false, ""},
        {"the 2024 folders are not looked at", {{"airports/my_thirdparty2024/EDDM.xml", xml}}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with empty folders, since a leftover link or xml ranking higher in the
        // order would win over the file the case places.
        for (const char* folder : {"my_thirdparty", "my_simaddon", "my_thirdparty2024"}) {
            fs::remove_all(fs::path("airports") / folder);
            fs::create_directories(fs::path("airports") / folder);
        }
        // Without this the stock file served for an earlier case would answer the cases that
        // expect nothing.
        fs::remove_all(serverRoot() / "MSFS");
        for (const auto& [path, content] : c.files) {
            place(path, content);
        }
        if (c.serverStock) {
            serve("MSFS/archive/stock/EDDM.xml", xml);
        }
        EXPECT_EQ(gf_findAirportFile("EDDM"), c.location);
        EXPECT_FALSE(fs::exists("EDDM.xml"));  // the probe leaves nothing behind
    }
    // The log is not restarted between the cases, so the refusal written during the loop can still
    // be found here.
    EXPECT_TRUE(logHas("===> link file airports/my_thirdparty/EDDM.txt refused: \"archive/../../secret/EDDM.xml\" "
                       "leads out of the server's folder"));
}

TEST_F(AirportFileLocationTest, WithMsfs2024TheSearchUsesThe2024Folders)
{
    g_parMsfs2020.value = false;
    place("airports/my_thirdparty/LOWW.xml");
    // The third-party file placed above lies in the 2020 folder and must not count, which leaves
    // this add-on link as the first hit.
    place("airports/my_simaddon2024/LOWW.txt", "archive/simaddon/LOWW.xml\n");
    EXPECT_EQ(gf_findAirportFile("LOWW"), "archive/simaddon/LOWW.xml");
    // The same search now gives the third-party file, so its folder ranks first with MSFS 2024 too
    // and the earlier result was not kept.
    place("airports/my_thirdparty2024/LOWW.xml");
    EXPECT_EQ(gf_findAirportFile("LOWW"), "airports/my_thirdparty2024/LOWW.xml");
}

TEST_F(AirportFileLocationTest, AnyLocalFileOrLinkCountsAndOtherwiseTheServerIsAsked)
{
    serve("MSFS/archive/stock/EHAM.xml", "<parkpositions/>\n");
    EXPECT_TRUE(gf_hasAirportFile("EHAM"));
    EXPECT_FALSE(gf_hasAirportFile("EGLL"));  // answered 404
    // One request for each call: the 404 for EGLL is taken as the answer and not tried again.
    EXPECT_EQ(requestsFor("MSFS/archive/stock/EHAM.xml"), 1);
    EXPECT_EQ(requestsFor("MSFS/archive/stock/EGLL.xml"), 1);
    EXPECT_FALSE(fs::exists("EHAM.xml"));
    EXPECT_FALSE(fs::exists("EGLL.xml"));

    // An empty link counts as a file here (its content is not read), without asking the server.
    place("airports/my_simaddon/EGLL.txt", "");
    EXPECT_TRUE(gf_hasAirportFile("EGLL"));
    place("airports/my_thirdparty/LOWW.xml");
    EXPECT_TRUE(gf_hasAirportFile("LOWW"));
    // The count still stands at 1 from the first probe, so the local link settled the second call
    // for EGLL.
    EXPECT_EQ(requestsFor("MSFS/archive/stock/EGLL.xml"), 1);
    EXPECT_EQ(requestsFor("MSFS/archive/stock/LOWW.xml"), 0);

    // With MSFS 2024 the probe still asks the 2020 folder, the only stock archive.
    g_parMsfs2020.value = false;
    EXPECT_TRUE(gf_hasAirportFile("EHAM"));
    // A second request for the same airport shows that the first answer was not remembered.
    EXPECT_EQ(requestsFor("MSFS/archive/stock/EHAM.xml"), 2);
}

TEST_F(AirportFileLocationTest, AnAirportCodeThatIsNoFileNameFindsNothing)
{
    place("secret.xml");
    // The codes hold path separators of both kinds, parent folders, a wildcard, a Windows device
    // name and a drive prefix. Appending .xml or .txt to them would name another place or no valid
    // file, so both name functions give an empty path.
    for (const char* code : {"../secret", "EH/AM", "EH\\AM", "", "..", "EHA?", "AUX.", "C:"}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(gf_findAirportFile(code), "");
        EXPECT_FALSE(gf_hasAirportFile(code));
        EXPECT_TRUE(gf_apfFileName(code).empty());
        EXPECT_TRUE(gf_linkFileName(code).empty());
    }
    // Nothing in this test may reach the server, so the whole list of requests has to be empty,
    // not just the one for a certain path.
    EXPECT_TRUE(requestedPaths().empty());
    EXPECT_TRUE(fs::exists("secret.xml"));
    EXPECT_EQ(gf_apfFileName("EDDM"), fs::path("EDDM.xml"));
    EXPECT_EQ(gf_linkFileName("EDDM"), fs::path("EDDM.txt"));
}

TEST_F(AirportFileLocationTest, ServerFilesComeFromTheFolderOfTheirKind)
{
    struct Case {
        bool msfs2020;
        const char* serverPath;
        const char* folder;
    };
    // With MSFS 2024 selected, third-party files come from MSFS2024/, while stock and add-on files
    // stay in MSFS/. The test for stock looks at the whole path, so the publisher folder
    // "mystockpub" is sent to MSFS/ but "Stock%20Works" is not.
    const Case cases[] = {
        {false, "archive/stock/EDDM.xml", "MSFS/"},
        {false, "archive/simaddon/EDDM.xml", "MSFS/"},
        {false, "archive/thirdparty/Northwind%20Scenery/EDDM.xml", "MSFS2024/"},
        {false, "archive/thirdparty/mystockpub/EDDM.xml", "MSFS/"},  // case-sensitive "stock" anywhere
        {false, "archive/thirdparty/Stock%20Works/EDDM.xml", "MSFS2024/"},
        {true, "archive/thirdparty/Northwind%20Scenery/EDDM.xml", "MSFS/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.serverPath);
        g_parMsfs2020.value = c.msfs2020;
        // The server path goes into the URL unchanged, so %20 must neither be decoded nor encoded
        // a second time.
        EXPECT_EQ(gf_airportFileUrl(c.serverPath), server.downloadBaseUrl() + c.folder + c.serverPath);
    }
}

TEST_F(AirportFileLocationTest, ADownloadFillsTheLocalFileOrSaysItFailed)
{
    // The file is stored under a name with a real blank, while the location below carries %20, as
    // a link file would.
    serve("MSFS2024/archive/thirdparty/Northwind Scenery/EHAM.xml", "<parkpositions>EHAM</parkpositions>\n");
    g_parMsfs2020.value = false;
    const fs::path target = fs::path("airports") / "park_airport.xml";
    EXPECT_EQ(gf_downloadApf("archive/thirdparty/Northwind%20Scenery/EHAM.xml", target), "");
    EXPECT_NE(ztest::readFile(target).find("EHAM"), std::string::npos);

    // The target still holds EHAM from the download before, which makes the check below
    // meaningful: a failed download has to remove the old content, or EHAM's stands would be taken
    // for EGLL's.
    EXPECT_EQ(gf_downloadApf("archive/thirdparty/Northwind%20Scenery/EGLL.xml", target),
              "error downloading from on line");
    EXPECT_TRUE(logHas("gf_readApf, downloading \"" + server.downloadBaseUrl() +
                       "MSFS2024/archive/thirdparty/Northwind%20Scenery/EGLL.xml\" failed"));
    EXPECT_FALSE(fs::exists(target));  // no half or stale copy stays behind

    // Exactly one request is answered with 500. The first call must fail on it, which shows that
    // it does not retry by itself, and the next call gets the file again.
    server.knobs().add({.pathPrefix = "/downloads/MSFS2024/", .status = 500, .count = 1});
    EXPECT_EQ(gf_downloadApf("archive/thirdparty/Northwind%20Scenery/EHAM.xml", target),
              "error downloading from on line");
    EXPECT_EQ(gf_downloadApf("archive/thirdparty/Northwind%20Scenery/EHAM.xml", target), "");

    const std::size_t asked = requestedPaths().size();
    // A path with parent folders gives the same message as a failed download, but it is turned
    // down before a request is made, as the unchanged count shows.
    EXPECT_EQ(gf_downloadApf("archive/../../release/version.json", target), "error downloading from on line");
    EXPECT_EQ(requestedPaths().size(), asked);
}

TEST_F(AirportFileLocationTest, TheLearnedFileFollowsTheLocationAndStaysInTheLearnedFolder)
{
    struct Case {
        bool msfs2020;
        const char* location;
        const char* publisher;
        const char* learned;  // "" : none
    };
    // The location decides the kind: stock, simaddon or thirdparty. For a third-party file in the
    // server's archive the publisher folder comes from the path with %20 decoded, and the argument
    // is ignored; for a local third-party file the argument is used. Stock and add-on files have
    // no publisher folder, whatever is passed.
    const Case cases[] = {
        {true, "archive/thirdparty/Some%20Publisher/EDDM.xml", "ignored", "airports/learned/thirdparty/Some Publisher/EDDM.xml"},
        {false, "airports/my_thirdparty2024/EDDM.xml", "P", "airports/learned2024/thirdparty/P/EDDM.xml"},
        {true, "airports/my_simaddon/EDDM.xml", "simaddon", "airports/learned/simaddon/EDDM.xml"},
        {true, "archive/stock/EDDM.xml", "Northwind Scenery", "airports/learned/stock/EDDM.xml"},
        {false, "archive/simaddon/LOWW.xml", "", "airports/learned2024/simaddon/LOWW.xml"},
        {true, "airports/my_thirdparty/EDDM.xml", "Harbour Sim", "airports/learned/thirdparty/Harbour Sim/EDDM.xml"},
        {false, "airports/my_simaddon2024/EDDM.xml", "", "airports/learned2024/simaddon/EDDM.xml"},
        {true, "airports/my_thirdparty/EDDM.xml", "", "airports/learned/thirdparty/EDDM.xml"},
        // Refused: names that lead out of the learned folder or cannot be file names.
        {true, "airports/my_thirdparty/EDDM.xml", "../x", ""},
        {true, "airports/my_thirdparty/EDDM.xml", "a/b", ""},
        {true, "airports/my_thirdparty/EDDM.xml", "C:", ""},
        {true, "airports/my_thirdparty/EDDM.xml", "..", ""},
        {true, "archive/thirdparty/../../../EDDM.xml", "", ""},
        // Names ending in blanks or dots lie in the folder of the name without them.
        {true, "archive/thirdparty/x%20/EDDM.xml", "", "airports/learned/thirdparty/x/EDDM.xml"},
        {true, "archive/thirdparty/Harbour%20Sim%20Inc./EDDM.xml", "", "airports/learned/thirdparty/Harbour Sim Inc/EDDM.xml"},
        {true, "airports/my_thirdparty/EDDM.xml", "Harbour Sim Inc.", "airports/learned/thirdparty/Harbour Sim Inc/EDDM.xml"},
        {true, "airports/my_thirdparty/EDDM.xml", "Harbour Sim. . ", "airports/learned/thirdparty/Harbour Sim/EDDM.xml"},
        {true, "airports/my_thirdparty/EDDM.xml", "...", ""},
        {true, "archive/thirdparty/.%20./EDDM.xml", "", ""},
        {true, "/tmp/archive/EDDM.xml", "", ""},
        {true, "C:/Users/EDDM.xml", "", ""},
        {true, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.location) + " | " + c.publisher);
        g_parMsfs2020.value = c.msfs2020;
        // An empty path stands for a refusal. Blanks and dots are cut from the end of a publisher
        // name, as Windows does with file names: "Harbour Sim. . " becomes "Harbour Sim", while
        // "..." becomes nothing and is refused. An argument that was empty from the start is
        // accepted and just leaves out the publisher folder.
        EXPECT_EQ(gf_learnedFilePath(c.location, c.publisher), fs::path(c.learned));
    }
}

TEST_F(AirportFileLocationTest, TheFoldersFollowTheSelectedSimulator)
{
    g_parMsfs2020.value = true;
    EXPECT_EQ(gf_thirdpartyFolder(), fs::path("airports/my_thirdparty"));
    EXPECT_EQ(gf_simaddonFolder(), fs::path("airports/my_simaddon"));
    EXPECT_EQ(gf_learnedFolder(), fs::path("airports/learned"));
    EXPECT_EQ(gf_tbloFolder(), fs::path("TBLO"));
    // The setting is looked up on each call, so switching it takes effect at once, without a
    // reset.
    g_parMsfs2020.value = false;
    EXPECT_EQ(gf_thirdpartyFolder(), fs::path("airports/my_thirdparty2024"));
    EXPECT_EQ(gf_simaddonFolder(), fs::path("airports/my_simaddon2024"));
    EXPECT_EQ(gf_learnedFolder(), fs::path("airports/learned2024"));
    EXPECT_EQ(gf_tbloFolder(), fs::path("TBLO2024"));
}
