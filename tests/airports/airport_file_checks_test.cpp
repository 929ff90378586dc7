#include "airports/park/airport_file_checks.h"

#include "park_load_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

class AirportFileChecksTest : public ztest::ParkLoadTest {};

TEST_F(AirportFileChecksTest, PublisherAndMakerOfAFile)
{
    struct Case {
        const char* name;
        std::string content;  // empty: no file
        std::string publisher;
        std::string makerCheck;
    };
    // The makers text is joined on unquoted as further parameters, so a case can leave
    // manufacturer and creator out altogether or set them to an empty value.
    const auto params = [](const std::string& publisher, const std::string& makers) {
        return apfText(parameter("publisher", publisher) + makers, "");
    };
    const std::string path = "airports/my_thirdparty/EDDF.xml";
    // Just the exact word "unknown" calls for maker names, and one name of four letters is enough:
    // "Acme" alone passes, while "Acm" with "JD" is reported with both values.
    const Case cases[] = {
        {"no file", "", "", "\"" + path + "\" not found"},
        {"no XML", "not xml", "", "\"" + path + "\" not found"},
        {"a named publisher", params("Northwind Scenery", ""), "Northwind Scenery", ""},
        {"no publisher", apfText("", ""), "", ""},
        {"unknown with a four-letter manufacturer", params("unknown", parameter("manufacturer", "Acme")), "unknown",
         ""},
        {"unknown with a four-letter creator",
         params("unknown", parameter("manufacturer", "") + parameter("creator", "Jane")), "unknown", ""},
        {"unknown with short names",
         params("unknown", parameter("manufacturer", "Acm") + parameter("creator", "JD")), "unknown",
         "manufacturer=Acm, creator=JD"},
        {"unknown without names", params("unknown", ""), "unknown", "manufacturer=, creator="},
        {"Unknown is a publisher's name", params("Unknown", ""), "Unknown", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case with empty content writes nothing, so a file left by an earlier case would be
        // read in its place.
        fs::remove(path);
        if (!c.content.empty()) {
            ztest::writeFile(path, c.content);
        }
        EXPECT_EQ(gf_readApfPublisher(path), c.publisher);
        EXPECT_EQ(gf_checkApfMakerInfo(path), c.makerCheck);
    }
}

TEST_F(AirportFileChecksTest, TheServersArchivedFileDecidesOnOfflineLearning)
{
    struct Case {
        const char* name;
        std::string served;  // the archived file; empty: not on the server
        bool candidate;
        bool warned;
    };
    // Two things must come together: a WEEK number of at least 2, and a quality factor that is
    // present, whatever its value (Qf_soft of 0 counts). A file that was read but does not qualify
    // gives no warning; a missing or unreadable one does.
    const Case cases[] = {
        {"learned for 3 weeks", apfText(parameter("Qf_real", "40") + parameter("WEEK", "3"), ""), true, false},
        {"a soft factor is enough", apfText(parameter("Qf_soft", "0") + parameter("WEEK", "2"), ""), true, false},
        {"WEEK as a setting", apfText(parameter("Qf_real", "40") + parameter("WEEK", "true"), ""), false, false},
        {"one week", apfText(parameter("Qf_real", "80") + parameter("WEEK", "1"), ""), false, false},
        {"no WEEK", apfText(parameter("Qf_real", "80"), ""), false, false},
        {"no quality factor", apfText(parameter("WEEK", "5"), ""), false, false},
        {"not on the server", "", false, true},
        {"no XML", "<parameters>", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last two cases both expect the warning, so without a fresh log the line of the first
        // would satisfy the second.
        restartLog();
        fs::remove_all(serverRoot() / "MSFS");
        if (!c.served.empty()) {
            serve("MSFS/archive/stock/EDDF.xml", c.served);
        }
        EXPECT_EQ(gf_offlineLearningCandidate("EDDF"), c.candidate);
        EXPECT_FALSE(fs::exists("EDDF.xml"));  // the copy is gone whatever came of it
        EXPECT_EQ(logHas("===> EDDF Not suitable for offline learning"), c.warned);
    }
    // A code that is no file name asks the server nothing.
    const std::size_t asked = server.requests().size();
    EXPECT_FALSE(gf_offlineLearningCandidate("../x"));
    EXPECT_EQ(server.requests().size(), asked);
}
