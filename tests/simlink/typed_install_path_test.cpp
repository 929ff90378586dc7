// A packages folder typed into the install-path box: checked, stored and taken
// into use by a restart.

#include "simlink_fixture.h"

#include "foundation/program_paths.h"
#include "foundation/settings/settings_catalogue.h"
#include "window_state/window_requests.h"
#include "simlink/install/path_text.h"
#include "simlink/install/typed_install_path.h"

#include <pugixml.hpp>

#include <filesystem>

using namespace simlink_test;
namespace fs = std::filesystem;

namespace {

// Text goes to gf_newSimPath together with the setting it is meant for, and the tests then compare
// the setting in memory, parameters.xml on disk, the log, the exit request and the livery state.
// An absolute path is accepted when its last component is Community or when it holds such a
// folder, and the packages folder above Community is what gets stored. A refused path leaves the
// setting and the file alone, while empty text clears a stored value without a restart.
class TypedInstallPath : public SimLinkTest {
protected:
    void SetUp() override
    {
        SimLinkTest::SetUp();
        fs::create_directories(roamingAppData() / "Zavik");
    }
    // Reads the file afresh on each call, so it shows what was really written and not what the
    // setting holds. The two marker texts keep "never saved" apart from "saved, but without this
    // key".
    std::string storedValue(const std::string& key) const
    {
        pugi::xml_document doc;
        if (!doc.load_file((roamingAppData() / "Zavik" / "parameters.xml").c_str())) {
            return "<no file>";
        }
        for (pugi::xml_node e : doc.child("parameters").children("parameter")) {
            if (key == e.attribute("name").as_string()) {
                return e.attribute("value").as_string();
            }
        }
        return "<none>";
    }
};

TEST_F(TypedInstallPath, TypedTextIsCheckedAndStored)
{
    const fs::path base = root() / "sim";
    const std::string packages = (base / "Packages").string();
    fs::create_directories(base / "Packages" / "Community");
    fs::create_directories(base / "Packages" / "Official");
    fs::create_directories(base / "Other");
    // Earlier folders named Community do not count: only the last component does.
    fs::create_directories(base / "Community" / "Packages 2" / "Community");
    // Gives the relative case a folder that exists, so its refusal is about the form of the path
    // and the status is not the one for a missing folder.
    fs::create_directories(work() / "Community");
    const std::string restartStatus = "Community path found, Zavik will restart ...";
    const std::string notCommunity = "This path exists but is not a path to Community ...";

    struct Case {
        std::string name;
        std::string before;  // the setting's value before
        std::string typed;
        std::string after;   // the setting's value after
        std::string status;  // the status shown and logged, empty when none
        // False means that parameters.xml must not be written at all, as when empty text meets an
        // empty setting.
        bool saved;
    };
    // For packages + "/Community" the last component is cut off and packages is stored. With a
    // separator at the end the last component is no longer Community, and the folder holds no
    // Community of its own, so "/old" stays.
    const Case cases[] = {
        {"packages folder", "", packages, packages, restartStatus, true},
        {"its Community folder", "/old", packages + "/Community", packages, restartStatus, true},
        {"Community under a Community", "", (base / "Community" / "Packages 2" / "Community").string(),
         (base / "Community" / "Packages 2").string(), restartStatus, true},
        {"Community with a trailing separator", "/old", packages + "/Community/", "/old", notCommunity, false},
        {"folder without Community", "/old", (base / "Other").string(), "/old", notCommunity, false},
        {"relative Community folder", "/old", "Community", "/old", notCommunity, false},
        {"missing folder", "/old", (base / "Gone").string(), "/old",
         "This install path does not exist: " + (base / "Gone").string(), false},
        {"empty clears", "/old", "", "", "", true},
        {"empty, nothing stored", "", "", "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts the log anew: the last case expects no "MSFS_INSTALL_PATH=" line, which the case
        // before it has just written.
        g_log.close();
        ASSERT_TRUE(g_log.open(work() / g_logFileName));
        fs::remove(roamingAppData() / "Zavik" / "parameters.xml");
        g_exitReason = ExitReason::notYetSet;
        resetWindow();
        // Planted so that the last check proves the call removes an old error, for refused paths
        // too.
        gf_showError("an earlier error");
        g_parMsfsInstallPath.assign(c.before);
        g_liveryResetPending = false;
        ztest::writeFile(g_liveriesScannedFile(), "<liveries/>");

        gf_newSimPath(g_parMsfsInstallPath, c.typed);

        EXPECT_EQ(g_parMsfsInstallPath.valueCopy(), c.after);
        EXPECT_EQ(storedValue("MSFS_INSTALL_PATH"), c.saved ? c.after : "<no file>");
        EXPECT_EQ(logHas("MSFS_INSTALL_PATH=" + c.after), c.saved);
        if (!c.status.empty()) {
            EXPECT_TRUE(logHas(c.status));
        }
        const bool restarts = c.status == restartStatus;
        EXPECT_EQ(g_exitReason.load(), restarts ? ExitReason::restartIpp : ExitReason::notYetSet);
        if (restarts) {
            // Checked for restarts alone, because the loop does not reset the delay and a refused
            // path would still see the 3 of an earlier case.
            EXPECT_EQ(g_exitDelaySeconds.load(), 3);
        }
        // Another Community folder: the restart empties the livery index and scans it.
        EXPECT_EQ(g_liveryResetPending.load(), restarts);
        EXPECT_EQ(fs::exists(g_liveriesScannedFile()), !restarts);
        EXPECT_EQ(window().errorText, "");
    }
}

TEST_F(TypedInstallPath, NonAsciiFolderNames)
{
    // A path made from a narrow string is read in the platform's own encoding, which on Windows
    // need not be UTF-8, so the conversion is explicit in both directions.
    const fs::path packages = gf_pathFromUtf8((root() / "Pakete für MSFS").string());
    fs::create_directories(packages / "Community");
    gf_newSimPath(g_parMsfs2024InstallPath, gf_utf8FromPath(packages / "Community"));
    EXPECT_EQ(g_parMsfs2024InstallPath.valueCopy(), gf_utf8FromPath(packages));
    EXPECT_EQ(storedValue("MSFS_2024_INSTALL_PATH"), gf_utf8FromPath(packages));
}

}  // namespace
