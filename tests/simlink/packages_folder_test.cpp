// Finding the simulator's packages folder in the Store, Steam and boxed layouts,
// built per test under the test's home folder.

#include "simlink_fixture.h"

#include "foundation/settings/settings_catalogue.h"
#include "simlink/install/packages_folder.h"
#include "simlink/install/path_text.h"
#include "support/fixture_texts.h"

#include <filesystem>

using namespace simlink_test;
namespace fs = std::filesystem;

namespace {

// The places where a UserCfg.opt may lie, listed in the order in which the detection tries them.
enum class Candidate { store, steam1, steam2, boxed };

// Each test builds a folder tree with packages() and userCfg(), runs the detection, and compares
// both the folder found and the log lines that tell how it was found. The selected simulator is a
// global parameter, so a test sets it itself before the detection runs.
class PackagesFolder : public SimLinkTest {
protected:
    // Empties the known folders and the log.
    void freshTree()
    {
        fs::remove_all(roamingAppData());
        fs::remove_all(localAppData());
        fs::remove_all(root() / "packages");
        fs::create_directories(roamingAppData());
        fs::create_directories(localAppData());
        // The log is closed and opened anew so that detectionLines() sees only what the next
        // detection writes.
        g_log.close();
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(g_log.open(work() / g_logFileName));
    }

    // A packages folder holding "Community" and the given official folders.
    fs::path packages(const std::string& name, std::initializer_list<const char*> official)
    {
        const fs::path p = root() / "packages" / name;
        fs::create_directories(p / "Community");
        for (const char* o : official) {
            fs::create_directories(p / o);
        }
        return p;
    }
    // Makes a folder that the detection accepts for the given simulator: "Community" together with
    // the official folder of that version.
    fs::path validPackages(const std::string& name, bool msfs2020)
    {
        return packages(name, {msfs2020 ? "Official" : "Official2024"});
    }

    // The Store and first Steam paths differ between the two simulators. The second Steam path and
    // the boxed path are the same for both, so a file there can serve either one.
    fs::path userCfg(Candidate c, bool msfs2020) const
    {
        const fs::path local = localAppData();
        switch (c) {
        case Candidate::store:
            return local / "Packages" /
                   (msfs2020 ? "Microsoft.FlightSimulator_8wekyb3d8bbwe" : "Microsoft.Limitless_8wekyb3d8bbwe") /
                   "LocalCache" / "UserCfg.opt";
        case Candidate::steam1:
            return roamingAppData() / (msfs2020 ? "Microsoft Flight Simulator" : "Microsoft Flight Simulator 2024") /
                   "UserCfg.opt";
        case Candidate::steam2:
            return local / "Packages" / "Microsoft.FlightDashboard_8wekyb3d8bbwe" / "LocalCache" / "UserCfg.opt";
        case Candidate::boxed: return local / "MSFSPackages" / "UserCfg.opt";
        }
        // Reached only for a value outside the enumerators.
        return {};
    }

    // A UserCfg.opt as the simulator writes it (CR LF line ends).
    static void writeUserCfg(const fs::path& file, const std::string& line)
    {
        ztest::writeFile(file, ztest::userCfgText(line));
    }
    // The path is written as UTF-8, which matters for folder names outside ASCII such as "Pakete
    // Ü" below.
    static std::string pointingTo(const fs::path& folder)
    {
        return ztest::installedPackagesLine(gf_utf8FromPath(folder));
    }

    // Keeps only the log lines of the detection, in their order, so that a test can compare the
    // whole search path and not just its result.
    std::vector<std::string> detectionLines() const
    {
        std::vector<std::string> lines;
        for (const std::string& l : logLines()) {
            if (l.starts_with("MSFS detection") || l.starts_with("UserCfg.opt:") || l.starts_with("Steam packages:") ||
                l == "No UserCfg.opt found?") {
                lines.push_back(l);
            }
        }
        return lines;
    }
};

const char* lf_label(Candidate c)
{
    switch (c) {
    case Candidate::store: return "Store";
    case Candidate::steam1: return "Steam1";
    case Candidate::steam2: return "Steam2";
    case Candidate::boxed: return "Boxed";
    }
    return "?";
}

TEST_F(PackagesFolder, SteamDefaultFolderComesFirst)
{
    for (const bool msfs2020 : {true, false}) {
        SCOPED_TRACE(msfs2020 ? "2020" : "2024");
        freshTree();
        g_parMsfs2020.value = msfs2020;
        const fs::path steam =
            roamingAppData() / (msfs2020 ? "Microsoft Flight Simulator" : "Microsoft Flight Simulator 2024") / "Packages";
        fs::create_directories(steam / "Community");
        fs::create_directories(steam / (msfs2020 ? "Official" : "Official2024"));
        // The Store file points to a valid folder too. Finding the Steam folder therefore shows
        // that the default place is tried first, and the single log line shows that no UserCfg.opt
        // was reported.
        writeUserCfg(userCfg(Candidate::store, msfs2020), pointingTo(validPackages("store", msfs2020)));

        EXPECT_EQ(gf_detectPackagesPath(), steam);
        EXPECT_EQ(detectionLines(), std::vector<std::string>{"Steam packages:" + steam.string()});
    }
}

TEST_F(PackagesFolder, InvalidSteamDefaultFallsBackToUserCfg)
{
    g_parMsfs2020.value = true;
    freshTree();
    const fs::path steam = roamingAppData() / "Microsoft Flight Simulator" / "Packages";
    fs::create_directories(steam / "Community");  // no Official
    const fs::path store = validPackages("store", true);
    writeUserCfg(userCfg(Candidate::store, true), pointingTo(store));
    EXPECT_EQ(gf_detectPackagesPath(), store);
    // The default Steam folder is logged because it exists, although it is then turned down for
    // want of "Official".
    EXPECT_EQ(detectionLines(), (std::vector<std::string>{"Steam packages:" + steam.string(),
                                                          "UserCfg.opt: InstalledPackagesPath=" + store.string()}));
}

TEST_F(PackagesFolder, UserCfgCandidatesInOrder)
{
    struct Case {
        bool msfs2020;
        std::vector<Candidate> present;
    };
    // The sets leave out ever more of the early candidates, so each place gets its turn as the
    // first one present. The empty set covers the case where nothing is found.
    const Case cases[] = {
        {true, {Candidate::store, Candidate::steam1, Candidate::steam2, Candidate::boxed}},
        {true, {Candidate::steam1, Candidate::boxed}},
        {true, {Candidate::steam2}},
        {true, {Candidate::boxed}},
        {true, {}},
        {false, {Candidate::store}},
        {false, {Candidate::steam1, Candidate::steam2}},
        {false, {Candidate::boxed}},
    };
    const Candidate order[] = {Candidate::store, Candidate::steam1, Candidate::steam2, Candidate::boxed};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.present.size()) + (c.msfs2020 ? " 2020" : " 2024"));
        freshTree();
        g_parMsfs2020.value = c.msfs2020;
        std::map<Candidate, fs::path> folders;
        for (const Candidate p : c.present) {
            // Every candidate points to a folder of its own, so the path returned tells which file
            // was used.
            folders[p] = validPackages(lf_label(p), c.msfs2020);
            writeUserCfg(userCfg(p, c.msfs2020), pointingTo(folders[p]));
        }

        const fs::path found = gf_detectPackagesPath();

        std::vector<std::string> expected;
        fs::path chosen;
        // Rebuilds the expected log: one "no ..." line for each candidate missing before the first
        // one present, then the search ends. With Steam1 and Boxed present, that is one line for
        // the Store, followed by the path from Steam1; Boxed is not mentioned.
        for (const Candidate o : order) {
            if (folders.count(o) != 0) {
                chosen = folders[o];
                break;
            }
            expected.push_back(std::string("MSFS detection, no ") + lf_label(o) + ":" + userCfg(o, c.msfs2020).string());
        }
        // With no candidate at all, four "no ..." lines come before this closing line, and the
        // path found is empty.
        expected.push_back(chosen.empty() ? "No UserCfg.opt found?" : "UserCfg.opt: InstalledPackagesPath=" + chosen.string());
        EXPECT_EQ(found, chosen);
        EXPECT_EQ(detectionLines(), expected);
    }
}

TEST_F(PackagesFolder, InstalledPackagesPathLine)
{
    g_parMsfs2020.value = true;
    struct Case {
        std::string name;
        std::string content;  // "@" stands for the valid folder
        bool found;
    };
    // Only the text between the first two quotes after the key counts, so an empty pair hides a
    // good path behind it. The key may stand anywhere in a line, and its first occurrence decides
    // even if the folder named there does not exist.
    const Case cases[] = {
        {"no key", "UserName Someone", false},
        {"no quotes", "InstalledPackagesPath @", false},
        {"one quote", "InstalledPackagesPath \"@", false},
        {"adjacent quotes", "InstalledPackagesPath \"\" \"@\"", false},
        {"quoted", "InstalledPackagesPath \"@\"", true},
        {"quoted, more after it", "InstalledPackagesPath \"@\" # set by the installer", true},
        {"first key line decides", "InstalledPackagesPath \"/nowhere/Packages\"\r\nInstalledPackagesPath \"@\"", false},
        {"key inside another line", "OldInstalledPackagesPath \"@\"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshTree();
        const fs::path valid = validPackages("Pakete Ü", true);
        std::string line = c.content;
        // The search starts from the beginning after each replacement, so the folder's own path
        // must not contain "@", or the loop would not end.
        for (std::size_t at = line.find('@'); at != std::string::npos; at = line.find('@')) {
            line.replace(at, 1, gf_utf8FromPath(valid));
        }
        writeUserCfg(userCfg(Candidate::store, true), line);

        EXPECT_EQ(gf_detectPackagesPath(), c.found ? valid : fs::path());
        EXPECT_TRUE(logHas("UserCfg.opt: InstalledPackagesPath=" + (c.found ? valid.string() : std::string("???"))));
    }

    freshTree();
    // Written directly, since writeUserCfg() would put the simulator's usual text around the line.
    // An empty file still counts as found but yields no path.
    ztest::writeFile(userCfg(Candidate::store, true), "");
    EXPECT_EQ(gf_detectPackagesPath(), fs::path());
    EXPECT_TRUE(logHas("UserCfg.opt: InstalledPackagesPath=???"));
}

TEST_F(PackagesFolder, ValidityFollowsTheSelectedSimulator)
{
    struct Case {
        bool msfs2020;
        // The listed names live as long as the cases array that is initialised with them; a copy
        // of a Case would still refer to that array's storage.
        std::initializer_list<const char*> official;
        bool withCommunity;
        bool valid;
    };
    // A folder is valid only with "Community" and the official folder of the selected simulator;
    // the other version's folder does not count.
    const Case cases[] = {
        {true, {"Official"}, true, true},           {false, {"Official2024"}, true, true},
        {false, {"Official"}, true, false},         {true, {"Official2024"}, true, false},
        {true, {"Official"}, false, false},         {true, {"official"}, true, false},  // names are exact
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.valid));
        freshTree();
        g_parMsfs2020.value = c.msfs2020;
        fs::path folder = packages("pk", c.official);
        if (!c.withCommunity) {
            // This works because "Community" was just created empty; fs::remove() does not delete
            // a folder with content.
            fs::remove(folder / "Community");
        }
        writeUserCfg(userCfg(Candidate::boxed, c.msfs2020), pointingTo(folder));
        EXPECT_EQ(gf_detectPackagesPath(), c.valid ? folder : fs::path());
    }
}

TEST_F(PackagesFolder, InstallSubPathOfTheSelectedSimulator)
{
    g_parMsfsInstallPath.assign("/sim/2020/Packages");
    g_parMsfs2024InstallPath.assign("/sim/2024/Packages");
    g_parMsfs2020.value = true;
    EXPECT_EQ(gf_installSubPath("Community"), fs::path("/sim/2020/Packages/Community"));
    // Comparing addresses shows that the parameter itself is returned, so a caller can also change
    // it.
    EXPECT_EQ(&gf_selectedInstallPathParameter(), &g_parMsfsInstallPath);
    g_parMsfs2020.value = false;
    EXPECT_EQ(gf_installSubPath("Official2024"), fs::path("/sim/2024/Packages/Official2024"));
    EXPECT_EQ(&gf_selectedInstallPathParameter(), &g_parMsfs2024InstallPath);
}

}  // namespace

namespace {

TEST_F(PackagesFolder, FailingStatusQueryIsAnError)
{
    // A loop of symbolic links makes the query itself fail, for any user.
    g_parMsfs2020.value = true;
    freshTree();
    // "Packages" points to "Loop" and "Loop" back to "Packages". The Store path runs through
    // "Packages", so looking it up ends in an error, which is different from finding nothing.
    fs::create_directory_symlink(localAppData() / "Loop", localAppData() / "Packages");
    fs::create_directory_symlink(localAppData() / "Packages", localAppData() / "Loop");
    try {
        gf_detectPackagesPath();
        ADD_FAILURE() << "no error";
    } catch (const fs::filesystem_error& e) {
        // The error has to come from the existence query, not from some later step such as reading
        // the file.
        EXPECT_NE(std::string(e.what()).find("exists"), std::string::npos) << e.what();
    }
}

}  // namespace
