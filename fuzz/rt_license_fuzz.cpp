// The RealTraffic licence files: the program's RealTraffic.lic and the
// RealTraffic app's own file, each as the input, beside a file with a key.

#include "fuzz_target.h"

#include "foundation/program_paths.h"
#include "support/fixture_texts.h"
#include "traffic/realtraffic/rt_license.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace zfuzz {

std::vector<Seed> seeds()
{
    return {
        {"key", ztest::licenceFileText("AAAA-BBBB-CCCC-1111")},
        {"placeholder", ztest::licenceFileText(g_rtLicensePlaceholder, "not relevant")},
        {"bom", "\xEF\xBB\xBF" + ztest::licenceFileText("AAAA-BBBB-CCCC-1111") + "\r\n"},
        {"null", "{\"License\":null}"},
        {"cut", "{\"License\":\"SECRET-KEY-9876"},
    };
}

std::vector<std::string> dictionary()
{
    return {"\"License\"", "\"Name\"", "null", "\xEF\xBB\xBF", "fill in your license here", "\r\n"};
}

void readInput(std::string_view input)
{
    const fs::path local = g_rtLicenceFile();
    const fs::path app = gf_rtAppLicenceFile();
    const std::string other = ztest::licenceFileText("AAAA-BBBB-CCCC-1111");
    std::error_code ec;
    for (const bool inputIsLocal : {true, false}) {
        fs::remove(app, ec);
        fs::remove(local, ec);
        writeInput(inputIsLocal ? local : app, input);
        writeInput(inputIsLocal ? app : local, other);
        try {
            gf_selectRtLicense();
        } catch (const std::runtime_error&) {
            // User errors 899, 900 and 901: the user must mend the file.
        }
    }
}

}  // namespace zfuzz
