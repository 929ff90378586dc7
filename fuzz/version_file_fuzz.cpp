// A version file of the download server (release/version.json and
// mysimaddon24/version.json): its first line names the newest version.

#include "fuzz_target.h"

#include "foundation/files/download.h"
#include "foundation/program_paths.h"

namespace zfuzz {

std::vector<Seed> seeds()
{
    // The forms the download server's tests serve.
    return {
        {"plain", "10.4.3\r\n"},
        {"newer", "10.5.0\r\n"},
        {"object", R"({"major": 1, "minor": 2, "patch": 0})"},
        {"other-separators", "10x4y3"},
    };
}

std::vector<std::string> dictionary()
{
    return withNumberEdges({"\"major\"", "\"minor\"", "\"patch\"", "\r\n", "."});
}

void readInput(std::string_view input)
{
    writeInput(g_versionJsonFile(), input);
    // Never raises: a version that cannot be read is 0.0.0.
    const Version v = gf_readVersionFile(g_versionJsonFile());
    (void)v.toString();
}

}  // namespace zfuzz
