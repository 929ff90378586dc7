/*
 * Builds small package trees below the test's root and checks which publisher gf_findPublisher
 * names for a scenery file in them. The search asks the path first and turns to a manifest.json
 * only when the path gives no answer, taking the manufacturer before the creator. The first test
 * compares the complete scan log as well as the result, so the order of the steps is fixed too.
 * The second test covers which manifest is chosen when several folders have one, or none has. Its
 * folders build on each other, so the order of its statements matters.
 */
#include "addon_scan_fixture.h"
#include "airports/addon/package_manifest.h"
#include "airports/addon/publisher_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fs = std::filesystem;

class PublisherSearchTest : public ztest::AddonScanTest {};

TEST_F(PublisherSearchTest, ThePublisherComesFromThePathTheDataBaseOrTheManifest)
{
    struct Case {
        const char* what;
        std::string package;   // below the test's root
        std::string manifest;  // "" = none
        std::string publisher, manufacturer, creator;
        std::vector<std::string> lines;  // after "Try find publisher in"
    };
    const std::string community = "msfs/Community/";
    // The first two cases have no "Searching" line, since the path already settles them. A null,
    // object or array in the manifest reads as an empty name, but a number throws: in pkg-number
    // the creator would have given a publisher, yet the exception ends the search before it is
    // used. The bracketed messages come from the JSON library and may change with it. The
    // unfinished manifest is 17 characters long, so its error is reported at column 18. In
    // pkg-none the manifests of the sibling packages are not considered.
    const Case cases[] = {
        {"the maker's own airport", "msfs/Official/OneStore/Asobo-Airport-LFPG-Paris", "", "simaddon", "", "",
         {"from filename => publisher simaddon"}},
        {"a data-base alias in the path", community + "SomeStudio-egll", "", "Some Studio", "", "",
         {"publisher \"Some Studio\" found"}},
        {"the manifest's manufacturer", community + "pkg-manufacturer", manifestOf("\"Harbour Sim\"", "\"x\""),
         "Harbour Sim", "Harbour Sim", "x",
         {"Searching for the manifest file ... ", "<root>/" + community + "pkg-manufacturer/manifest.json found",
          "from manifest.json: manufacturer \"Harbour Sim\" => publisher \"Harbour Sim\""}},
        {"the manifest's creator", community + "pkg-creator", manifestOf("\"\"", "\"Some Studio\""), "Some Studio", "",
         "Some Studio",
         {"Searching for the manifest file ... ", "<root>/" + community + "pkg-creator/manifest.json found",
          "from manifest.json creator \"Some Studio\" => publisher \"Some Studio\""}},
        {"nothing mapped", community + "pkg-unmapped", manifestOf("\"Nobody\"", "null"), "unknown", "Nobody", "",
         {"Searching for the manifest file ... ", "<root>/" + community + "pkg-unmapped/manifest.json found",
          "no valid info found in manifest about publisher, manufacturer:\"Nobody\", creator:\"\"\\n  <bgl>"}},
        {"empty object and array", community + "pkg-empty", manifestOf("{}", "[]"), "unknown", "", "",
         {"Searching for the manifest file ... ", "<root>/" + community + "pkg-empty/manifest.json found",
          "no valid info found in manifest about publisher, manufacturer:\"\", creator:\"\"\\n  <bgl>"}},
        {"a number as manufacturer", community + "pkg-number", manifestOf("42", "\"Some Studio\""), "unknown", "", "",
         {"Searching for the manifest file ... ", "<root>/" + community + "pkg-number/manifest.json found",
          "exception in lf_searchManifest: [json.exception.type_error.302] type must be string, but is number",
          "===> No publisher found"}},
        {"a manifest that is no JSON", community + "pkg-broken", "{\"manufacturer\": ", "unknown", "", "",
         {"Searching for the manifest file ... ", "<root>/" + community + "pkg-broken/manifest.json found",
          "exception in lf_searchManifest: [json.exception.parse_error.101] parse error at line 1, column 18: "
          "syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal",
          "===> No publisher found"}},
        {"a byte-order mark and CR LF lines", community + "pkg-windows",
         "\xEF\xBB\xBF{\r\n\"manufacturer\": \"Harbour Sim\"\r\n}\r\n", "Harbour Sim", "Harbour Sim", "",
         {"Searching for the manifest file ... ", "<root>/" + community + "pkg-windows/manifest.json found",
          "from manifest.json: manufacturer \"Harbour Sim\" => publisher \"Harbour Sim\""}},
        {"no manifest anywhere", community + "pkg-none", "", "unknown", "", "",
         {"Searching for the manifest file ... ", "===> No publisher found"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The log is compared as a whole, so lines left by the previous case would make this one
        // fail.
        g_scanLogLines.clear();
        const fs::path package = makePackage(root() / c.package, c.manifest);
        const fs::path bgl = package / "scenery" / "airport.bgl";
        const PublisherInfo info = gf_findPublisher(bgl);
        EXPECT_EQ(info.publisher, c.publisher);
        EXPECT_EQ(info.manufacturer, c.manufacturer);
        EXPECT_EQ(info.creator, c.creator);
        // The first logged line begins with a line break of its own and is the same for every case
        // but for the path.
        std::vector<std::string> expected{"\nTry find publisher in: " + bgl.string()};
        // Taken by value, because the marks are replaced in the copy and the table is const. The
        // marks are needed as the root folder is only known while the test runs. Just the first
        // occurrence of each is replaced, which is enough for these lines.
        for (std::string line : c.lines) {
            for (const auto& [mark, text] : {std::pair{std::string("<root>"), root().string()},
                                             std::pair{std::string("<bgl>"), bgl.string()}}) {
                if (const auto at = line.find(mark); at != std::string::npos) {
                    line.replace(at, mark.size(), text);
                }
            }
            expected.push_back(line);
        }
        EXPECT_EQ(g_scanLogLines, expected);
    }
}

// Outside a Community folder, and for a package without a manifest of its
// own, the folders from the root down are searched: the outermost readable
// manifest wins.
TEST_F(PublisherSearchTest, WithoutAPackageManifestTheFoldersFromTheRootDownAreSearched)
{
    // This tree is not below a Community folder, so the pack's own manifest gets no preference. Of
    // the three manifests on the way, the one in msfs is empty, the one in Official answers with
    // Harbour Sim, and Some Studio in the pack is never used.
    const fs::path official = root() / "msfs" / "Official" / "OneStore" / "airport-pack";
    makePackage(official, manifestOf("\"Some Studio\"", "\"\""));
    ztest::writeFile(root() / "msfs" / "manifest.json", "");  // no line: unreadable, the search goes on
    ztest::writeFile(root() / "msfs" / "Official" / "manifest.json", manifestOf("\"Harbour Sim\"", "\"\""));
    EXPECT_EQ(gf_findPublisher(official / "scenery" / "a.bgl").publisher, "Harbour Sim");

    const fs::path community = makePackage(root() / "msfs" / "Community" / "bare-package");
    // Nothing on the way can be read yet, as the manifest in msfs is still the empty one. The same
    // call succeeds once the Community folder has a manifest, here through its creator.
    EXPECT_EQ(gf_findPublisher(community / "scenery" / "a.bgl").publisher, "unknown");
    ztest::writeFile(root() / "msfs" / "Community" / "manifest.json", manifestOf("\"\"", "\"Harbour Sim\""));
    EXPECT_EQ(gf_findPublisher(community / "scenery" / "a.bgl").publisher, "Harbour Sim");

    // A package's own manifest stands even when it names nobody.
    const fs::path own = makePackage(root() / "msfs" / "Community" / "own", manifestOf("\"Nobody\"", "\"\""));
    EXPECT_EQ(gf_findPublisher(own / "scenery" / "a.bgl").publisher, "unknown");

    // Only the exact names count.
    const fs::path upper = makePackage(root() / "other" / "Community" / "upper");
    ztest::writeFile(upper / "Manifest.json", manifestOf("\"Some Studio\"", "\"\""));
    ztest::writeFile(upper / "manifest.JSON", manifestOf("\"Some Studio\"", "\"\""));
    // The names must be compared letter by letter. Merely asking whether manifest.json exists
    // would find these files on Windows, where case does not matter. An empty path means that
    // nothing was found, and a folder that does not exist gives the same answer without an
    // exception.
    EXPECT_EQ(gf_findManifestIn(upper), fs::path());
    EXPECT_EQ(gf_findManifestIn(root() / "missing"), fs::path());
}
