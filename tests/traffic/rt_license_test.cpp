/*
 * Checks how a licence key is chosen from two places, the file of the RealTraffic app and
 * RealTraffic.lic in the working directory, and what the user and the log are told about it. The
 * tests write one or both files, run the selection through the fixture's select(), and compare the
 * error code, g_rtLicense and the last log lines. Further tests cover the masking of keys, damaged
 * files and the template for a new licence file. The files and the global key outlast a single
 * selection, so a test that runs several must set them up again each time.
 */
#include "foundation/exceptions.h"
#include "foundation/log.h"
#include "support/fixture_texts.h"
#include "support/logged_test.h"
#include "foundation/files/file_replace.h"
#include "traffic/realtraffic/rt_license.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace fs = std::filesystem;
using ztest::readFile;
using ztest::readLines;
using ztest::writeFile;

namespace {

// The two keys differ in their last four characters too, so they can still be told apart once they
// are masked.
constexpr const char* keyA = "AAAA-BBBB-CCCC-1111";
constexpr const char* keyB = "DDDD-EEEE-FFFF-2222";

std::string licenceFile(const std::string& key)
{
    return ztest::licenceFileText(key);
}

// The code of a user error's message ("899: ...").
int lf_errorCode(const std::string& what)
{
    // Takes the text before the first colon, so "899: No RealTraffic license found" gives 899. A
    // message that doesn't start with a number makes stoi throw, which fails the test.
    return std::stoi(what.substr(0, what.find(':')));
}

class RtLicenseTest : public ztest::LoggedTest {
protected:
    fs::path appFile() const { return roamingAppData() / "InsideSystems" / "RealTraffic.lic"; }

    // Runs the selection; the user error's code, or 0 on success.
    int select(std::string* what = nullptr)
    {
        // Only user errors become a code. Another kind of exception passes through and fails the
        // test. On success the text behind what is left as it was.
        try {
            gf_selectRtLicense();
            return 0;
        } catch (const zvk::UserErrorException& e) {
            if (what != nullptr) {
                *what = e.what();
            }
            return lf_errorCode(e.what());
        }
    }

    std::string lastLogLine() const
    {
        const auto lines = logLines();
        // back() on an empty vector is undefined, so an empty log gives an empty text.
        return lines.empty() ? std::string() : lines.back();
    }

    std::string log()
    {
        // Flushed first, so that lines still waiting to be written are in the text that is
        // searched.
        gf_flushLog();
        return readFile("Log.txt");
    }
};

// The optional keeps two situations apart: nullopt means the file does not exist, an empty string
// means it exists with no content.
struct SelectionCase {
    const char* name;
    std::optional<std::string> app;    // file content; nullopt: no file
    std::optional<std::string> local;
    int error;                         // 0: success
    std::string key;                   // the chosen key on success
    bool fromApp;                      // the chosen file on success
};

}  // namespace

TEST_F(RtLicenseTest, SelectionTable)
{
    const std::string k1 = licenceFile(keyA);
    const std::string k2 = licenceFile(keyB);
    const std::string placeholder = licenceFile("fill in your license here");
    const std::string noMember = "{\"Name\":\"not relevant\"}";
    // The rules behind the rows: a file that is empty, holds the placeholder or lacks the member
    // gives way to a file with a key. With the same key in both, the app's file is named as the
    // source. Two different keys give 900, no key at all 899. A first line of the wrong form gives
    // 901, even when the other file holds a good key. A local file that has no usable member and
    // stands alone is taken with the key "?", while an app file like that gives 899.
    const SelectionCase cases[] = {
        {"neither", std::nullopt, std::nullopt, 899, "", false},
        {"local only", std::nullopt, k1, 0, keyA, false},
        {"app only", k1, std::nullopt, 0, keyA, true},
        {"same key twice", k1, k1, 0, keyA, true},
        {"two keys", k1, k2, 900, "", false},
        {"local placeholder", k1, placeholder, 0, keyA, true},
        {"local empty", k1, "", 0, keyA, true},
        {"local without member beside app", k1, noMember, 0, keyA, true},
        {"empty app file hides nothing", "", k2, 0, keyB, false},
        {"app file without member hides nothing", noMember, k2, 0, keyB, false},
        {"app placeholder hides nothing", placeholder, k2, 0, keyB, false},
        {"app without member alone", noMember, std::nullopt, 899, "", false},
        {"local placeholder alone", std::nullopt, placeholder, 899, "", false},
        {"local empty alone", std::nullopt, "", 899, "", false},
        {"local without member is taken", std::nullopt, noMember, 0, "?", false},
        {"local null member is taken", std::nullopt, "{\"License\":null}", 0, "?", false},
        {"CR LF and byte-order mark", std::nullopt, "\xEF\xBB\xBF" + k1 + "\r\nsecond line", 0, keyA, false},
        {"further lines ignored", std::nullopt, k1 + "\nnot json at all", 0, keyA, false},
        {"number key", std::nullopt, "{\"License\":12345}", 901, "", false},
        {"array first line", std::nullopt, "[1,2]", 901, "", false},
        {"malformed app file", "License: x", k1, 901, "", false},
    };
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The files of the previous case must go first, or a nullopt case would still find them.
        // Removing a file that doesn't exist is no error.
        fs::remove(appFile());
        fs::remove("RealTraffic.lic");
        if (c.app) {
            writeFile(appFile(), *c.app);
        }
        if (c.local) {
            writeFile("RealTraffic.lic", *c.local);
        }
        // The old value shows that a failed selection clears the key: the case "two keys" must end
        // with 900 and an empty g_rtLicense, not with "stale".
        g_rtLicense = "stale";
        EXPECT_EQ(select(), c.error);
        EXPECT_EQ(g_rtLicense, c.error == 0 ? c.key : "");
        if (c.error == 0) {
            const std::string from = c.fromApp ? appFile().string() : std::string("RealTraffic.lic");
            EXPECT_EQ(lastLogLine(), "Your RealTraffic license was taken from \"" + from + "\"");
        }
    }
}

TEST_F(RtLicenseTest, NoValidKeyLogsTheFileAndWhatItHeld)
{
    // The placeholder is not a key, so the log may quote it in full.
    writeFile("RealTraffic.lic", licenceFile("fill in your license here"));
    std::string what;
    EXPECT_EQ(select(&what), 899);
    EXPECT_EQ(what, "899: No RealTraffic license found, note that no license usage of Zavik has been discontinued ...");
    EXPECT_EQ(lastLogLine(),
              "No valid RT license in your file: \"RealTraffic.lic\", license: \"fill in your license here\"");
}

TEST_F(RtLicenseTest, TwoKeysAreLoggedMasked)
{
    writeFile(appFile(), licenceFile(keyA));
    writeFile("RealTraffic.lic", licenceFile(keyB));
    std::string what;
    EXPECT_EQ(select(&what), 900);
    EXPECT_EQ(what, "900: You have two different RT licenses? One from the RealTraffic app and one here, see the Log.txt.");
    const auto lines = logLines();
    // The notice is the last six log lines, the empty ones at both ends included. A line logged
    // after it would shift this window and fail the comparison.
    const std::vector<std::string> tail(lines.end() - 6, lines.end());
    // Both keys have 19 characters, so the mask shows 15 stars and the last four. The app's file
    // is listed before the local one.
    const std::vector<std::string> expected{
        "",
        "===> Two different RT licenses found:",
        "\"" + appFile().string() + "\" with \"***************1111\"",
        "\"RealTraffic.lic\" with \"***************2222\"",
        "Delete the one that is outdated, probably from the RT app you are no longer using and updating?",
        "",
    };
    EXPECT_EQ(tail, expected);
}

TEST_F(RtLicenseTest, MaskHidesShortKeysWhole)
{
    // Up to eight characters the mask hides everything, since showing four would give away half or
    // more of the key. From nine on the last four are shown: "ABCDEFGHI" becomes five stars and
    // "FGHI". The length stays the same.
    EXPECT_EQ(gf_maskRtLicense(""), "");
    EXPECT_EQ(gf_maskRtLicense("ABCD"), "****");
    EXPECT_EQ(gf_maskRtLicense("ABCDEFGH"), "********");
    EXPECT_EQ(gf_maskRtLicense("ABCDEFGHI"), "*****FGHI");
}

TEST_F(RtLicenseTest, DamagedFileNamesThePathAndTheProblemButNotTheKey)
{
    // A first line cut short inside the key: the parser would quote what it read.
    writeFile("RealTraffic.lic", "{\"License\":\"SECRET-KEY-9876");
    std::string what;
    EXPECT_EQ(select(&what), 901);
    EXPECT_NE(what.find("no license found in RealTraffic.lic "), std::string::npos) << what;
    EXPECT_NE(what.find("parse error"), std::string::npos) << what;
    // The message must stop at "problem:", because text quoted by the parser after it could hold
    // the start of the key.
    EXPECT_TRUE(what.ends_with(", problem:")) << what;
    EXPECT_EQ(what.find("SECRET"), std::string::npos) << what;
    EXPECT_EQ(log().find("SECRET"), std::string::npos);

    // This line is no JSON from its first character on, so the parser fails at another point than
    // in the cut-off key above. The key must stay out of the message here too.
    writeFile("RealTraffic.lic", "plain text licence SECRET-KEY-9876");
    EXPECT_EQ(select(&what), 901);
    EXPECT_EQ(what.find("SECRET"), std::string::npos) << what;
    EXPECT_NE(what.find(", problem:"), std::string::npos);
}

TEST_F(RtLicenseTest, TemplateIsOneCompactLineWithoutLineEnd)
{
    gf_writeRtLicenseTemplate();
    EXPECT_EQ(readFile("RealTraffic.lic"), R"({"License":"fill in your license here","Name":"not relevant"})");
    EXPECT_EQ(lastLogLine(),
              "A RealTraffic license file \"RealTraffic.lic\" created to fill in your license");
    // The template counts as no key.
    EXPECT_EQ(select(), 899);

    // A template that cannot be written whole says so and leaves the file there as it was.
    writeFile("RealTraffic.lic", "{\"License\":\"?\"}");
    // The forced failure covers just this call; -1 lifts it again before the results are read. The
    // old content must still be there in full: writing straight into the file would have left the
    // beginning of the template in it.
    gf_failFileWritesAfterForTest(10);
    gf_writeRtLicenseTemplate();
    gf_failFileWritesAfterForTest(-1);
    EXPECT_EQ(readFile("RealTraffic.lic"), "{\"License\":\"?\"}");
    EXPECT_EQ(lastLogLine(), "===> could not write RealTraffic.lic: write: No space left on device");
}
