// The per-file tasks of the livery scan on generated aircraft.cfg files: the
// encodings packages come in, files refused as a whole, and IVAO trees.

#include "liveries/scan/livery_workers.h"

#include "scan_fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace fs = std::filesystem;
using scantest::CfgEncoding;
using scantest::describeAll;
using scantest::reportLines;
using scantest::ScanTest;

namespace {

// The example file: two airlines in one section, one section without airline.
const std::string lf_exampleCfg =
    "[VERSION]\n"
    "major = 1\n"
    "[fltsim.0]\n"
    "title = \"DLH A320 Test\"\n"
    "texture = \"DLH\"\n"
    "icao_airline = \"DLH,EWG\"\n"
    "atc_id = \"D-AIPA;note\"\n"
    "atc_parking_types = \"GATE\"\n"
    "\n"
    "[fltsim.1]\n"
    "title=Second A320 \xC3\xA9t\xC3\xA9\n"  // UTF-8 in the file, UTF-8 after decoding
    "[General]\n"
    "icao_type_designator = \"A320\"\n";

}  // namespace

class LiveryWorkersTest : public ScanTest {};

TEST_F(LiveryWorkersTest, EveryEncodingGivesTheSameLiveriesAndReports)
{
    // The airline list "DLH,EWG" of section 0 becomes two liveries that share title, type and
    // registration. The atc_id "D-AIPA;note" loses everything from the semicolon on, the quotes
    // are stripped, and the last field is the 2 passed as first argument below.
    const std::vector<std::string> liveries = {"DLH|A320|DLH A320 Test|D-AIPA|pax|2",
                                               "EWG|A320|DLH A320 Test|D-AIPA|pax|2"};
    for (const CfgEncoding encoding :
         {CfgEncoding::plain, CfgEncoding::utf8Bom, CfgEncoding::utf16Le, CfgEncoding::utf16Be}) {
        // Each round expects exactly one report line, so the reports of the round before must go
        // first. The same call empties the set of titles in use, which matters because "DLH A320
        // Test" comes back in all four rounds.
        gf_clearScanReports();
        writeCfg("pkg/A320/aircraft.cfg", lf_exampleCfg, encoding);
        EXPECT_EQ(describeAll(gf_searchLiveriesinFile(2, "pkg/A320/aircraft.cfg")), liveries)
            << static_cast<int>(encoding);
        // Section 1 has a title but no icao_airline, so it gives a report instead of a livery.
        // Only that section is dropped: section 0 of the same file keeps its two liveries.
        EXPECT_EQ(reportLines(), std::vector<std::string>{"section: pkg/A320 [fltsim.1] empty icao_airline="})
            << static_cast<int>(encoding);
    }
}

TEST_F(LiveryWorkersTest, FilesRefusedAsAWhole)
{
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> liveries;
        std::vector<std::string> reports;
    };
    // The body has no section header, so each case can put its own number above it. The model is
    // kept apart so that a case can leave it out or use another one.
    const std::string body = "title = T\nicao_airline = DLH\n";
    const std::string model = "[General]\nicao_type_designator = A320\n";
    // Section numbers must follow each other in file order: 0 then 2 is reported at 2, 0 then 0 at
    // the second 0, and both times the sound section 0 gives nothing either. The last two cases
    // are accepted files. The name behind "..\" in base_container leads to A20N without a
    // [General] section, and a line of 40,001 characters does not keep the designator after it
    // from being read.
    const std::vector<Case> cases = {
        {"a numbering gap",
         "[fltsim.0]\n" + body + "[fltsim.2]\ntitle = U\n" + model,
         {},
         {"cfg: p/aircraft.cfg contains non-consecutive [fltsim.x] numbers at .x=2"}},
        {"a duplicate number",
         "[fltsim.0]\n" + body + "[fltsim.0]\ntitle = U\n" + model,
         {},
         {"cfg: p/aircraft.cfg contains non-consecutive [fltsim.x] numbers at .x=0"}},
        {"no fltsim section", "[VERSION]\n" + model, {}, {"nofltsim: p/aircraft.cfg"}},
        {"no model",
         "[fltsim.0]\n" + body,
         {},
         {"cfg: Line icao_type_designator= is missing in [General] section of p/aircraft.cfg"}},
        {"an unknown model",
         "[fltsim.0]\n" + body + "[General]\nicao_type_designator = Q100\n",
         {},
         {"model: Q100             in p/aircraft.cfg"}},
        {"a stock container instead of a designator",
         "[fltsim.0]\n" + body + "[VARIATION]\nbase_container = \"..\\Asobo_A320_NEO\"\n",
         {"DLH|A20N|T||pax|1"},
         {}},
        {"a 40,000-character line in the file",
         "[fltsim.0]\n" + body + std::string(40000, ' ') + "x\n" + model,
         {"DLH|A320|T||pax|1"},
         {}},
    };
    for (const Case& c : cases) {
        // All cases write to the same path and several reuse the title T, so reports and claimed
        // titles of one case would otherwise spill into the next.
        gf_clearScanReports();
        writeCfg("p/aircraft.cfg", c.text);
        EXPECT_EQ(describeAll(gf_searchLiveriesinFile(1, "p/aircraft.cfg")), c.liveries) << c.what;
        EXPECT_EQ(reportLines(), c.reports) << c.what;
    }
}

TEST_F(LiveryWorkersTest, AFileThatCannotBeReadGivesNothingAndATooShortContainerFailsTheFile)
{
    // A missing file gives an empty result and no exception, so a scan can go on with the next
    // file.
    EXPECT_TRUE(gf_searchLiveriesinFile(1, "missing/aircraft.cfg").liveries.empty());
    EXPECT_TRUE(
        gf_searchIvaoLiveriesInFile(1, "x/IVAO_MTL/SimObjects/Airplanes/IVAO_A320/aircraft.cfg").liveries.empty());
    EXPECT_TRUE(logHas("===> no character set found for x/IVAO_MTL/SimObjects/Airplanes/IVAO_A320/aircraft.cfg"));

    // The container value is only "..", with no name behind it. The worker logs the exception
    // together with the path of the file and still lets it out, so a caller has to expect
    // std::out_of_range here.
    writeCfg("p/aircraft.cfg", "[fltsim.0]\ntitle = T\nicao_airline = DLH\nbase_container = \"..\"\n");
    EXPECT_THROW(gf_searchLiveriesinFile(1, "p/aircraft.cfg"), std::out_of_range);
    const auto lines = logLines();
    // The test must stop on an empty log, because back() on an empty vector is undefined.
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.back().starts_with("exception in lf_searchLiveriesinFile p/aircraft.cfg: ")) << lines.back();
}

TEST_F(LiveryWorkersTest, ATitleInTwoFilesMakesOneLivery)
{
    writeCfg("a/aircraft.cfg",
             "[fltsim.0]\ntitle = Same\nicao_airline = DLH\n[General]\nicao_type_designator = A320\n");
    writeCfg("b/aircraft.cfg",
             "[fltsim.0]\ntitle = Same\nicao_airline = EWG\n[General]\nicao_type_designator = B738\n");
    // The claims are settled in the order of the files, whichever was read first.
    FileLiveries b = gf_searchLiveriesinFile(2, "b/aircraft.cfg");
    FileLiveries a = gf_searchLiveriesinFile(1, "a/aircraft.cfg");
    auto liveries = gf_settleTitleClaims(std::move(a));
    // By now "Same" belongs to a, so settling b adds no livery and leaves one report. Settling
    // takes over the FileLiveries it is given, so neither a nor b may be used afterwards.
    liveries.splice(liveries.end(), gf_settleTitleClaims(std::move(b)));
    EXPECT_EQ(describeAll(liveries), std::vector<std::string>{"DLH|A320|Same||pax|1"});
    EXPECT_EQ(reportLines(), std::vector<std::string>{"section: b [fltsim.0] title \"Same\" already exists"});
    // A new scan starts with an empty title set.
    gf_clearScanReports();
    EXPECT_EQ(describeAll(gf_searchLiveriesinFile(2, "b/aircraft.cfg")),
              std::vector<std::string>{"EWG|B738|Same||pax|2"});
}

TEST_F(LiveryWorkersTest, FolderOfAFileSplitsOnEitherSeparator)
{
    // The cut is made at the last separator of either kind, and earlier separators stay as
    // written. A bare file name has no separator and gives an empty folder, not the name itself.
    EXPECT_EQ(gf_packageFolderOf("a/b/aircraft.cfg"), "a/b");
    EXPECT_EQ(gf_packageFolderOf("C:\\MSFS\\Community\\pkg\\aircraft.cfg"), "C:\\MSFS\\Community\\pkg");
    EXPECT_EQ(gf_packageFolderOf("a/b\\c/aircraft.cfg"), "a/b\\c");
    EXPECT_EQ(gf_packageFolderOf("aircraft.cfg"), "");
}

// Builds real folders because the IVAO worker checks that the texture folder of a section exists.
// The cfg texts hold no icao_type_designator, so the type in the results can only come from the
// path, whose last folder is "IVAO_" plus the model.
class IvaoWorkerTest : public ScanTest {
protected:
    // root/IVAO_MTL/SimObjects/Airplanes/IVAO_<model>/aircraft.cfg with texture folders.
    fs::path ivaoPackage(const std::string& model, const std::string& cfg, const std::vector<std::string>& textures)
    {
        const fs::path folder = fs::path("root") / "IVAO_MTL" / "SimObjects" / "Airplanes" / ("IVAO_" + model);
        for (const std::string& texture : textures) {
            // An existing folder is no error for create_directories, so a test may build the same
            // package again, as RegistrationRules does in each round.
            fs::create_directories(folder / texture);
        }
        writeCfg(folder / "aircraft.cfg", cfg, CfgEncoding::utf16Le);
        return folder / "aircraft.cfg";
    }
};

TEST_F(IvaoWorkerTest, AirlineFromTheTitleAndTheTextureFolderMustExist)
{
    // Sections 0, 1, 6 and 8 give liveries. A title must begin with the model, in either letter
    // case and with or without a space before the airline: "b738KLM" passes, "A320 DLH" does not.
    // Sections 2 and 3 fail on the texture folder, 5 on the airline, 7 and 10 on the title key,
    // and 9 repeats the title of 0. BOE comes out as ZZZ and without its registration N12345.
    const fs::path file = ivaoPackage("B738",
                                      "[fltsim.0]\ntitle = B738 DLH\ntexture = DLH\natc_id = D-ABCD\n"
                                      "[fltsim.1]\ntitle = \" b738KLM   \"\ntexture = KLM\n"
                                      "[fltsim.2]\ntitle = B738 BAW\ntexture = BAW\n"
                                      "[fltsim.3]\ntitle = B738 EWG\n"
                                      "[fltsim.4]\ntitle = A320 DLH\ntexture = DLH\n"
                                      "[fltsim.5]\ntitle = B738 QQQ\ntexture = DLH\n"
                                      "[fltsim.6]\ntitle = B738 BOE\ntexture = DLH\natc_id = N12345\n"
                                      "[fltsim.7]\ntexture = DLH\n"
                                      "[fltsim.8]\ntitle = B738 DLH two\ntexture = DLH\natc_parking_types = CARGO\n"
                                      "[fltsim.9]\ntitle = B738 DLH\ntexture = DLH\n"
                                      "[fltsim.10]\ntitle = B738 EWG x\ntitle = y\ntexture = DLH\n",
                                      {"texture.DLH", "Texture.klm"});  // BAW is missing
    const std::string folder = file.parent_path().string();
    // Section 8 is marked CARGO in atc_parking_types and is still expected as pax.
    EXPECT_EQ(describeAll(gf_searchIvaoLiveriesInFile(3, file)),
              (std::vector<std::string>{"DLH|B738|B738 DLH|D-ABCD|pax|3", "KLM|B738|b738KLM||pax|3",
                                        "ZZZ|B738|B738 BOE||pax|3", "DLH|B738|B738 DLH two||pax|3"}));
    // The airline line of section 5 stands ahead of the lines for sections 2, 3 and 4, so this
    // list is not in plain section order. The width of 12 pads "QQQ" with nine spaces.
    EXPECT_EQ(reportLines(), (std::vector<std::string>{
                                 fmt::format("airline: {:12} in {} [fltsim.5]", "QQQ", file.string()),
                                 "section: " + folder + "/texture.BAW [fltsim.2] does not exist",
                                 "section: " + folder + "/texture. [fltsim.3] does not exist",
                                 "section: " + folder + " [fltsim.4] misses airlinecode in title",
                                 "section: " + folder + " [fltsim.7] misses title",
                                 "section: " + folder + " [fltsim.10] has more than one title key",
                                 // The title claims are settled once the file has been read.
                                 "section: " + folder + " [fltsim.9] title already exists: B738 DLH",
                             }));
    EXPECT_TRUE(logHas("removed spaces around title \" b738KLM   \" --> \"b738KLM\""));
}

TEST_F(IvaoWorkerTest, SpecialPackagesPutAWBehindTheModel)
{
    // For the folder IVAO_B738WLfa the title has to begin with "B738W", while the livery is still
    // filed under B738. Both sections name the existing DLH texture, so section 1 can only fail on
    // its title, which lacks the W.
    const fs::path file = ivaoPackage("B738WLfa",
                                      "[fltsim.0]\ntitle = B738W DLH\ntexture = DLH\n"
                                      "[fltsim.1]\ntitle = B738 EWG\ntexture = DLH\n",
                                      {"texture.DLH"});
    EXPECT_EQ(describeAll(gf_searchIvaoLiveriesInFile(1, file)), std::vector<std::string>{"DLH|B738|B738W DLH||pax|1"});
    EXPECT_EQ(reportLines(), std::vector<std::string>{"section: " + file.parent_path().string() +
                                                      " [fltsim.1] misses airlinecode in title"});
}

TEST_F(IvaoWorkerTest, RegistrationRules)
{
    struct Case {
        std::string atcId;
        std::string taken;
        std::string logged;
    };
    // A registration that is not taken costs only the registration: the livery itself stays in
    // every case. The fifth value has 13 characters, one over the limit of 12. An empty last field
    // means that no log line is checked.
    const std::vector<Case> cases = {
        {"D-ABCD;x", "D-ABCD;x", ""},  // no comment cut in IVAO packages
        {"D-ABCD,D-ABCE", "", ""},
        {"G-BAFM", "", ""},
        {"D-ABCD,,D-X", "", " empty regcode in: D-ABCD,,D-X"},
        {"ABCDEFGHIJKLM", "", "regcode: ABCDEFGHIJKLM, has more than 12 chars in title: B738 DLH"},
        {"D-AB*D", "", "===> B738 DLH D-AB*D wild cards no longer supported, atc_id skipped "},
    };
    for (const Case& c : cases) {
        // Every round uses the title "B738 DLH" again, which would count as already existing
        // without this reset.
        gf_clearScanReports();
        const fs::path file = ivaoPackage(
            "B738", "[fltsim.0]\ntitle = B738 DLH\ntexture = DLH\natc_id = " + c.atcId + "\n", {"texture.DLH"});
        EXPECT_EQ(describeAll(gf_searchIvaoLiveriesInFile(1, file)),
                  std::vector<std::string>{"DLH|B738|B738 DLH|" + c.taken + "|pax|1"})
            << c.atcId;
        if (!c.logged.empty()) {
            EXPECT_TRUE(logHas(c.logged)) << c.logged;
        }
    }
}
