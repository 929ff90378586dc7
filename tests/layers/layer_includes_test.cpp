// The layers of src/ include only what lies below them (or beside them, for the
// subsystems): the shell on top may use everything, nothing below it uses the
// shell, and the window's state, foundation and the platform use nothing of the
// program above them. A new include across a layer fails here, naming the line.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path lf_sourceRoot = fs::path(ZAVIK_SOURCE_DIR) / "src";

struct LayerRule {
    std::string folder;                // under src/
    std::set<std::string> mayInclude;  // top folders of src/ its files may include from
};

const std::set<std::string> lf_belowTheShell = {"foundation", "platform", "window_state", "simlink",
                                                "traffic",    "liveries", "airports"};

const std::vector<LayerRule> lf_rules = {
    {"platform", {"platform", "foundation"}},
    {"foundation", {"foundation", "platform"}},
    {"window_state", {"window_state", "foundation", "platform"}},
    {"simlink", lf_belowTheShell},
    {"traffic", lf_belowTheShell},
    {"liveries", lf_belowTheShell},
    {"airports", lf_belowTheShell},
};

// The top folder of a quoted include of the program's own ("shell" of
// "shell/window/x.h"); empty for any other line.
std::string lf_includedTopFolder(const std::string& line)
{
    const std::size_t hash = line.find_first_not_of(" \t");
    const std::string directive = "#include \"";
    if (hash == std::string::npos || line.compare(hash, directive.size(), directive) != 0) {
        return {};
    }
    const std::size_t start = hash + directive.size();
    const std::size_t slash = line.find('/', start);
    const std::size_t quote = line.find('"', start);
    if (slash == std::string::npos || quote == std::string::npos || slash > quote) {
        return {};
    }
    const std::string top = line.substr(start, slash - start);
    return fs::is_directory(lf_sourceRoot / top) ? top : std::string();
}

}  // namespace

TEST(LayerIncludes, EachLayerIncludesOnlyWhatItMayUse)
{
    std::vector<std::string> crossings;
    for (const LayerRule& rule : lf_rules) {
        const fs::path folder = lf_sourceRoot / rule.folder;
        ASSERT_TRUE(fs::is_directory(folder)) << folder;
        int filesRead = 0;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
            const fs::path& path = entry.path();
            if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp")) {
                continue;
            }
            ++filesRead;
            std::ifstream in(path);
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                const std::string top = lf_includedTopFolder(line);
                if (!top.empty() && !rule.mayInclude.contains(top)) {
                    crossings.push_back(fs::relative(path, lf_sourceRoot).string() + ":" + std::to_string(number) +
                                        ": " + line);
                }
            }
        }
        EXPECT_GT(filesRead, 0) << rule.folder << " holds no source file";
    }
    std::string list;
    for (const std::string& c : crossings) {
        list += "\n  src/" + c;
    }
    EXPECT_TRUE(crossings.empty()) << crossings.size() << " includes cross a layer:" << list;
}
