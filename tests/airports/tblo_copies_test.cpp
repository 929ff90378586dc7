/*
 * Runs gf_copyForOfflineLearning over small made-up airport files and checks which ones land in
 * the folder for off-line learning, what stays in the third party folder and what the log says. A
 * test first serves stock files with a quality factor and a WEEK, then writes generated files with
 * a publisher and perhaps a manufacturer, and only then makes the call. Results are read back from
 * the folders, g_tbloCopyCount and the log. There is one copy folder per simulator; g_parMsfs2020
 * picks the one a call fills or removes, and the other must come through untouched.
 */
#include "addon_scan_fixture.h"
#include "airports/files/airport_file_names.h"
#include "airports/scan/tblo_copies.h"
#include "foundation/program_paths.h"
#include "foundation/settings/settings_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string lf_airportFile(const std::string& parameters)
{
    return "<?xml version=\"1.0\"?>\n<meta><info name=\"author\" value=\"Zavik\"/></meta>\n<parameters>" + parameters +
           "</parameters>\n<parkpositions/>\n";
}

// Name and value go into the XML unescaped, so a caller must not pass quotes, ampersands or angle
// brackets.
std::string lf_parameter(const std::string& name, const std::string& value)
{
    return "<parameter name=\"" + name + "\" value=\"" + value + "\"/>";
}

}  // namespace

class TbloCopiesTest : public ztest::AddonScanTest {
protected:
    void SetUp() override
    {
        AddonScanTest::SetUp();
        // Both folders are made whichever simulator a test selects, so a test can write to or list
        // either one.
        fs::create_directories(g_myThirdpartyDir());
        fs::create_directories(g_myThirdparty2024Dir());
    }

    // A stock file on the server: its quality factor and WEEK ("" leaves either out).
    void serveStock(const std::string& icao, const std::string& qfReal, const std::string& week) const
    {
        std::string parameters = lf_parameter("publisher", "stock");
        if (!qfReal.empty()) {
            parameters += lf_parameter("Qf_real", qfReal);
        }
        if (!week.empty()) {
            parameters += lf_parameter("WEEK", week);
        }
        serve("MSFS/archive/stock/" + icao + ".xml", lf_airportFile(parameters));
    }

    // A generated file in the third party folder.
    static void generatedFile(const std::string& icao, const std::string& publisher, const std::string& manufacturer = "",
                              const fs::path& folder = g_myThirdpartyDir())
    {
        std::string parameters = lf_parameter("publisher", publisher);
        // An empty manufacturer leaves the parameter out altogether, which is how LFPO below comes
        // to have no named maker.
        if (!manufacturer.empty()) {
            parameters += lf_parameter("manufacturer", manufacturer);
        }
        ztest::writeFile(folder / (icao + ".xml"), lf_airportFile(parameters));
    }
};

TEST_F(TbloCopiesTest, FilesFitForOfflineLearningAreCopiedAndTheLinkedOnesMoved)
{
    // The stock files differ in WEEK only: with "3" the generated EGLL and EDDF are copied, with
    // "true" EDDM is not. KMCI has the same stock values as EGLL, so its different outcome comes
    // from its publisher, TropicalSim.
    serveStock("EGLL", "40", "3");
    serveStock("EDDF", "40", "3");
    serveStock("EDDM", "40", "true");
    serveStock("KMCI", "40", "3");
    generatedFile("EGLL", "Some Studio");
    ztest::writeFile(g_myThirdpartyDir() / "EGLL.txt", "archive/thirdparty/Some%20Studio/EGLL.xml\n");
    generatedFile("EDDF", "unknown", "Nobody Studio");
    generatedFile("EDDM", "Some Studio");
    generatedFile("KMCI", "TropicalSim");
    generatedFile("LFPO", "unknown");  // its maker is not named
    ztest::writeFile(g_myThirdpartyDir() / "EHAM.txt", "archive/thirdparty/Some%20Studio/EHAM.xml\n");
    // OLD1.xml must vanish from the selected folder, which shows that a call does not add to the
    // copies of an earlier scan.
    fs::create_directories(g_tbloDirName());
    ztest::writeFile(g_tbloDirName() / "OLD1.xml", "from an earlier scan");
    fs::create_directories(g_tblo2024DirName());
    ztest::writeFile(g_tblo2024DirName() / "EDDK.xml", "waiting for MSFS 2024");

    gf_copyForOfflineLearning();
    EXPECT_EQ(filesIn(g_tbloDirName()), (std::vector<std::string>{"EDDF.xml", "EGLL.xml"}));
    // EGLL.xml has left because EGLL.txt links it; EDDF.xml was copied too but has no link, so it
    // stays. EDDM.xml and LFPO.xml stay uncopied, and KMCI.xml is in neither folder. A link
    // without an airport file, EHAM.txt, is left alone.
    EXPECT_EQ(filesIn(g_myThirdpartyDir()),
              (std::vector<std::string>{"EDDF.xml", "EDDM.xml", "EGLL.txt", "EHAM.txt", "LFPO.xml"}));
    EXPECT_EQ(filesIn(g_tblo2024DirName()), (std::vector<std::string>{"EDDK.xml"}));  // the other simulator's
    EXPECT_EQ(g_tbloCopyCount.load(), 2);
    EXPECT_TRUE(logHas("EGLL copied to " + (g_tbloDirName() / "EGLL.xml").string()));
    EXPECT_FALSE(logHas("All your third party airports are done, no off line learning needed."));
}

TEST_F(TbloCopiesTest, TheFolderIsNamedAndSentOnlyToAStoredAddress)
{
    struct Case {
        const char* contact;
        std::string line;
    };
    const std::string folder = fs::absolute(g_tbloDirName()).string();
    const Case cases[] = {
        {"", "===> Airport files for off-line learning are in \"" + folder + "\""},
        {"scenery@files.example.org",
         "===> zip folder \"" + folder + "\", and mail to \"scenery@files.example.org\" please!\\n"},
    };
    serveStock("EGLL", "40", "3");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contact);
        restartLog();
        g_parTbloContact.assign(c.contact);
        generatedFile("EGLL", "Some Studio");
        gf_copyForOfflineLearning();
        const std::vector<std::string> lines = logLines();
        // Guards the index size() - 2 below, which would wrap round on a log of fewer than two
        // lines.
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines.back(), c.line);
        EXPECT_EQ(lines[lines.size() - 2], "");
        // Counts over the whole log, not just the last line, so that without a stored address no
        // line at all speaks of mail.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& l) { return l.find("mail") != std::string::npos; }),
                  c.contact[0] == '\0' ? 0 : 1);
    }
    // The contact is a global setting; emptied here so that the address does not reach a later
    // test.
    g_parTbloContact.assign("");
}

TEST_F(TbloCopiesTest, WithNothingToCopyTheSelectedFolderIsGone)
{
    struct Case {
        const char* what;
        bool msfs2020;
        bool candidateFile;
        // The "done" line is expected only when there was a file to judge; an empty third party
        // folder removes the copy folder without it.
        bool doneLine;
    };
    const Case cases[] = {
        {"no third party file", true, false, false},
        {"a file the server's stock file does not suit", true, true, true},
        {"MSFS 2024, no third party file", false, false, false},
        {"MSFS 2024, a file the server's stock file does not suit", false, true, true},
    };
    // WEEK "1" makes the stock file unsuitable for EDDM, where "3" made it suitable in the first
    // test.
    serveStock("EDDM", "40", "1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restartLog();
        g_parMsfs2020.value = c.msfs2020;
        g_tbloCopyCount = 0;
        // Both copy folders get an old file, so each case can show that the selected folder goes
        // and the other keeps its content.
        for (const fs::path* folder : {&g_tbloDirName(), &g_tblo2024DirName()}) {
            fs::create_directories(*folder);
            ztest::writeFile(*folder / "OLD1.xml", "from an earlier scan");
        }
        // Emptied for each case, so the only candidate is the one its own flag asks for.
        fs::remove_all(gf_thirdpartyFolder());
        fs::create_directories(gf_thirdpartyFolder());
        if (c.candidateFile) {
            generatedFile("EDDM", "Some Studio", "", gf_thirdpartyFolder());
        }
        gf_copyForOfflineLearning();
        const fs::path& selected = c.msfs2020 ? g_tbloDirName() : g_tblo2024DirName();
        const fs::path& other = c.msfs2020 ? g_tblo2024DirName() : g_tbloDirName();
        EXPECT_FALSE(fs::exists(selected));
        EXPECT_TRUE(fs::exists(other / "OLD1.xml"));
        EXPECT_EQ(g_tbloCopyCount.load(), 0);
        EXPECT_EQ(logHas("All your third party airports are done, no off line learning needed."), c.doneLine);
    }
}
