// The section rules of general AI packages, each case one generated
// aircraft.cfg read by the worker task: the liveries it gives and every report
// line it leaves.

#include "liveries/scan/livery_workers.h"

#include "foundation/settings/settings_catalogue.h"
#include "scan_fixture.h"

#include <gtest/gtest.h>

#include <set>

using scantest::describeAll;
using scantest::reportLines;
using scantest::ScanTest;

namespace {

const std::string lf_folder = "Community/pkg/SimObjects/Airplanes/Jet";
const std::string lf_file = lf_folder + "/aircraft.cfg";

// An aircraft.cfg with the sections' bodies under [fltsim.0], [fltsim.1], ...
// and the model's designator in [General] (none when empty).
std::string lf_cfg(const std::string& model, const std::vector<std::string>& bodies)
{
    std::string text = "[VERSION]\nmajor = 1\n\n";
    // The section number is the body's index: in a case with two bodies the second stands under
    // [fltsim.1], the name its report line must carry.
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        text += "[fltsim." + std::to_string(i) + "]\n" + bodies[i] + "\n";
    }
    // [General] stands below the sections, so the cases also hold that a designator met only after
    // the sections still reaches their liveries.
    if (!model.empty()) {
        text += "[General]\nicao_type_designator = \"" + model + "\"\n";
    }
    return text;
}

// One generated file and what reading it must give, written as a brace list in field order.
// Liveries and reports must match in full, while logged only asks that its lines are there: an
// empty logged says nothing about the log.
struct SectionCase {
    const char* what;
    std::string model;
    std::vector<std::string> bodies;
    std::vector<std::string> liveries;  // "airline|type|title|atcId|pax or cargo|priority"
    std::vector<std::string> reports;   // tagged collector lines
    std::vector<std::string> logged;    // log lines that must be there
};

}  // namespace

class FltsimSectionTest : public ScanTest {
protected:
    void SetUp() override
    {
        ScanTest::SetUp();
        // Titles ending in -STUB are kept by default here; TitlesAndRepeatedKeys turns the switch
        // on for a single case.
        g_parSuppressStub.value = false;
    }

    std::set<std::string, std::less<>> dontUse;  // the don't-use titles of every case

    // Runs the cases one after another through the same path, each overwriting the file of the one
    // before. A failing case is named by its text and the later ones still run.
    void expectCases(const std::vector<SectionCase>& cases)
    {
        for (const SectionCase& c : cases) {
            // Reports pile up across calls: left in place, those of one case would turn up in the
            // comparison of the next.
            gf_clearScanReports();
            g_dontUseTitles = dontUse;
            writeCfg(lf_file, lf_cfg(c.model, c.bodies));
            // The 4 passed in is the priority that comes back as the last field of the expected
            // liveries, as in "DLH|A320|T||pax|4".
            EXPECT_EQ(describeAll(gf_searchLiveriesinFile(4, lf_file)), c.liveries) << c.what;
            EXPECT_EQ(reportLines(), c.reports) << c.what;
            for (const std::string& line : c.logged) {
                EXPECT_TRUE(logHas(line)) << c.what << ": " << line;
            }
        }
    }
};

// How one section turns into liveries. The codes of icao_airline are sorted and made unique before
// they are worked through, so "ZZZ,DLH,ABC" is taken as ABC, DLH, ZZZ: only ZZZ loses the
// registration D-ABCD, though DLH is written after it.
TEST_F(FltsimSectionTest, AirlinesCargoAndTheLiveriesMade)
{
    const std::string at = " in " + lf_file + " [fltsim.0]";
    // The codes of one section may share its title, as DLH and EWG do in the first case, but two
    // sections may not: with T taken by [fltsim.0], EWG and KLM of [fltsim.1] are each refused,
    // which leaves the same report line twice. A fourth letter is cut only if it is X or C, so
    // BAWX gives BAW while ABCD is reported. Without an icao_airline key the type decides: C172
    // and R44 give PVT, B744 and C25C a report.
    expectCases({
        {"the file of the example: two airlines, a section without airline",
         "A320",
         {"title = \"DLH A320 Test\"\ntexture = \"DLH\"\nicao_airline = \"DLH,EWG\"\natc_id = \"D-AIPA;note\"\n"
          "atc_parking_types = \"GATE\"\n",
          "title=Second A320 no airline"},
         {"DLH|A320|DLH A320 Test|D-AIPA|pax|4", "EWG|A320|DLH A320 Test|D-AIPA|pax|4"},
         {"section: " + lf_folder + " [fltsim.1] empty icao_airline="},
         {}},
        {"GATE keeps a livery with cargo stands a passenger one",
         "A320",
         {"title = T\nicao_airline = dlh\natc_parking_types = gate,cargo"},
         {"DLH|A320|T||pax|4"},
         {},
         {}},
        {"CARGO_RAMP is a cargo stand",
         "B744",
         {"title = T\nicao_airline = FDX\natc_parking_types = CARGO_RAMP"},
         {"FDX|B744|T||cargo|4"},
         {},
         {}},
        {"light aircraft without airline fly privately", "C172", {"title = T"}, {"PVT|C172|T||pax|4"}, {}, {}},
        {"helicopters too", "R44", {"title = T\n", "title = U"}, {"PVT|R44|T||pax|4", "PVT|R44|U||pax|4"}, {}, {}},
        {"heavy aircraft without airline are reported",
         "B744",
         {"title = T"},
         {},
         {"section: " + lf_folder + " [fltsim.0] empty icao_airline="},
         {}},
        {"business jets without airline too",
         "C25C",
         {"title = T"},
         {},
         {"section: " + lf_folder + " [fltsim.0] empty icao_airline="},
         {}},
        {"a fourth letter X or C is cut",
         "A320",
         {"title = T\nicao_airline = BAWX, DLHC"},
         {"BAW|A320|T||pax|4", "DLH|A320|T||pax|4"},
         {},
         {}},
        {"unknown codes are reported, the others of the section still made",
         "A320",
         {"title = T\nicao_airline = ABCD,DLH,QQQ"},
         {"DLH|A320|T||pax|4"},
         {fmt::format("airline: {:12}{}", "ABCD", at), fmt::format("airline: {:12}{}", "QQQ", at)},
         {}},
        {"house colours are generic and lose their registration",
         "A320",
         {"title = T\nicao_airline = BOE\natc_id = D-ABCD"},
         {"ZZZ|A320|T||pax|4"},
         {},
         {}},
        {"an empty airline value is generic",
         "A320",
         {"title = T\nicao_airline = \"\""},
         {"ZZZ|A320|T||pax|4"},
         {},
         {}},
        {"ZZZ empties the registration for itself and the codes after it",
         "A320",
         {"title = T\nicao_airline = ZZZ,DLH,ABC\natc_id = D-ABCD"},
         {"ABC|A320|T|D-ABCD|pax|4", "DLH|A320|T|D-ABCD|pax|4", "ZZZ|A320|T||pax|4"},
         {},
         {}},
        {"codes are sorted and repeated ones made once",
         "A320",
         {"title = T\nicao_airline = EWG, DLH ,EWG"},
         {"DLH|A320|T||pax|4", "EWG|A320|T||pax|4"},
         {},
         {}},
        {"private and government fixes give PVT",
         "A320",
         {"title = T\nicao_airline = XPV", "title = U\nicao_airline = GVT"},
         {"PVT|A320|T||pax|4", "PVT|A320|U||pax|4"},
         {"fix: Fix: XPV found in " + lf_file + " changed into PVT",
          "fix: Fix: GVT found in " + lf_file + " changed into PVT"},
         {}},
        {"the same title twice in one file makes one livery",
         "A320",
         {"title = T\nicao_airline = DLH", "title = T\nicao_airline = EWG,KLM"},
         {"DLH|A320|T||pax|4"},
         {"section: " + lf_folder + " [fltsim.1] title \"T\" already exists",
          "section: " + lf_folder + " [fltsim.1] title \"T\" already exists"},
         {}},
        {"a 40,000-character title is read like any other",
         "A320",
         {"title = " + std::string(40000, 'T') + "\nicao_airline = DLH\n" + std::string(40000, '=')},
         {"DLH|A320|" + std::string(40000, 'T') + "||pax|4"},
         {},
         {}},
    });
}

// A repeated title, icao_airline, atc_parking_types or atc_id costs the whole section: no livery
// is made and one report names the key.
TEST_F(FltsimSectionTest, TitlesAndRepeatedKeys)
{
    const std::string header = lf_folder + " [fltsim.0]";
    // Has to be set before expectCases, which copies it into g_dontUseTitles ahead of each case.
    dontUse = {"Never Use"};
    // An icao_airline in a // line counts as a repeat. A second atc_id counts when written
    // "atc_id=", but with a blank before the equals sign it is passed over and the first value
    // stands. A title with an unclosed quote is no title yet, so the next line's " Good " is
    // taken, without its quotes and outer blanks.
    expectCases({
        {"no title", "A320", {"icao_airline = DLH"}, {}, {"section: " + header + " misses title"}, {}},
        {"a malformed title leaves room for a later one",
         "A320",
         {"title = \"unclosed\ntitle =  \" Good \" \nicao_airline = DLH"},
         {"DLH|A320|Good||pax|4"},
         {},
         {}},
        {"a second title",
         "A320",
         {"title = A\nicao_airline = DLH\ntitle = B"},
         {},
         {"section: " + header + " has more than one title key"},
         {}},
        {"a second icao_airline, even in a comment",
         "A320",
         {"title = A\nicao_airline = DLH\n//icao_airline=EWG"},
         {},
         {"section: " + header + " has more than one icao_airline key"},
         {}},
        {"a second atc_parking_types",
         "A320",
         {"title = A\nicao_airline = DLH\natc_parking_types = GATE\natc_parking_types = CARGO"},
         {},
         {"section: " + header + " has more than one atc_parking_types key"},
         {}},
        {"a second atc_id",
         "A320",
         {"title = A\nicao_airline = DLH\natc_id = D-ABCD\natc_id=D-ABCE"},
         {},
         {"section: " + lf_folder + ", [fltsim.0], has more than one atc_id key"},
         {}},
        {"a second atc_id written with blanks is not seen",
         "A320",
         {"title = A\nicao_airline = DLH\natc_id = D-ABCD\natc_id = D-ABCE"},
         {"DLH|A320|A|D-ABCD|pax|4"},
         {},
         {}},
        {"add-on airliners of their own are skipped silently",
         "A320",
         {"title = PMDG 737-800 DLH\nicao_airline = DLH", "title = FenixA320 DLH\nicao_airline = DLH"},
         {},
         {},
         {}},
        {"don't-use titles are skipped silently", "A320", {"title = Never Use\nicao_airline = DLH"}, {}, {}, {}},
        {"a title ending -STUB is kept while SUPPRESS_STUB is off",
         "A320",
         {"title = X-STUB\nicao_airline = DLH"},
         {"DLH|A320|X-STUB||pax|4"},
         {},
         {}},
    });
    g_parSuppressStub.value = true;
    expectCases({{"and skipped when it is on", "A320", {"title = X-STUB\nicao_airline = DLH"}, {}, {}, {}}});
    // The switch is a global that outlives this fixture object, so it is put back for tests that
    // do not set it themselves.
    g_parSuppressStub.value = false;
}

// An unusable atc_id does not cost the livery: in every case here it is still made, with an empty
// registration where none could be read, and nothing goes to the reports. Some refusals leave a
// log line instead.
TEST_F(FltsimSectionTest, RegistrationRules)
{
    const auto section = [](const std::string& atcIds) {
        return "title = T\nicao_airline = DLH\n" + atcIds;
    };
    // The text from the semicolon on is cut, so ";D-ABCD" leaves nothing to read. Length counts
    // too: the four characters of ABCD are too few, the 13 of ABCDEFGHIJKLM are over the limit of
    // 12. In the last case D-AB*E is refused for its wild card and the second line is free to give
    // D-ABCD.
    expectCases({
        {"a comment after ; is cut", "A320", {section("atc_id = D-ABCD;comment")}, {"DLH|A320|T|D-ABCD|pax|4"}, {}, {}},
        {"four characters are no registration", "A320", {section("atc_id = ABCD")}, {"DLH|A320|T||pax|4"}, {}, {}},
        {"two registrations give none, silently",
         "A320",
         {section("atc_id = D-ABCD,D-ABCE")},
         {"DLH|A320|T||pax|4"},
         {},
         {}},
        {"a wild card",
         "A320",
         {section("atc_id = D-AB*D")},
         {"DLH|A320|T||pax|4"},
         {},
         {"===> T D-AB*D wild cards no longer supported, atc_id skipped "}},
        {"nothing before the comment",
         "A320",
         {section("atc_id = ;D-ABCD")},
         {"DLH|A320|T||pax|4"},
         {},
         {"invalid atc_id=;D-ABCD ==> in: T"}},
        {"an empty code",
         "A320",
         {section("atc_id = D-ABCD,,D-ABCE")},
         {"DLH|A320|T||pax|4"},
         {},
         {"empty regcode in T D-ABCD,,D-ABCE"}},
        {"a code of 13 characters",
         "A320",
         {section("atc_id = ABCDEFGHIJKLM")},
         {"DLH|A320|T||pax|4"},
         {},
         {"regcode: ABCDEFGHIJKLM, has more than 12 chars or contains UTF16 chars in \"T\"?"}},
        {"a refused value leaves room for a later atc_id line",
         "A320",
         {section("atc_id = D-AB*E\natc_id = D-ABCD")},
         {"DLH|A320|T|D-ABCD|pax|4"},
         {},
         {}},
    });
}
