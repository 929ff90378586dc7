// The layers of src/ include only what lies below them (or beside them, for the
// subsystems): the shell on top may use everything, nothing below it uses the
// shell, and the window's state, foundation and the platform use nothing of the
// program above them. A new include across a layer fails here, naming the line,
// however it is spelt.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <utility>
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

// The name an include line gives, with the bracket it uses ('"' or '<'); an empty
// name for any other line. Blanks may stand around the "#", as the compiler allows.
std::pair<std::string, char> lf_includedName(const std::string& line)
{
    const auto skipBlanks = [&line](std::size_t at) {
        const std::size_t next = line.find_first_not_of(" \t", at);
        return next == std::string::npos ? line.size() : next;
    };
    std::size_t at = skipBlanks(0);
    if (at == line.size() || line[at] != '#') {
        return {};
    }
    at = skipBlanks(at + 1);
    const std::string directive = "include";
    if (line.compare(at, directive.size(), directive) != 0) {
        return {};
    }
    at = skipBlanks(at + directive.size());
    if (at == line.size() || (line[at] != '"' && line[at] != '<')) {
        return {};  // #include_next, a macro, or nothing
    }
    const char open = line[at];
    const std::size_t close = line.find(open == '"' ? '"' : '>', at + 1);
    if (close == std::string::npos || close == at + 1) {
        return {};
    }
    return {line.substr(at + 1, close - at - 1), open};
}

// The top folder of src/ that a path lies in ("shell" of src/shell/window/x.h); empty
// for a path outside src/.
std::string lf_topFolderUnderSource(const fs::path& path)
{
    const fs::path relative = path.lexically_normal().lexically_relative(lf_sourceRoot);
    if (relative.empty() || *relative.begin() == ".." || *relative.begin() == ".") {
        return {};
    }
    const std::string top = relative.begin()->string();
    return fs::is_directory(lf_sourceRoot / top) ? top : std::string();
}

// The top folder of src/ an include line of the program's own reaches ("shell" of
// "shell/window/x.h", <shell/window/x.h> or "../../shell/window/x.h"); empty for any
// other line. As the compiler does, a quoted name is looked for beside the including
// file first, then on the include path, which holds src/.
std::string lf_includedTopFolder(const std::string& line, const fs::path& includingFile)
{
    const auto [name, open] = lf_includedName(line);
    if (name.empty()) {
        return {};
    }
    if (open == '"') {
        const fs::path beside = includingFile.parent_path() / name;
        if (fs::exists(beside)) {
            return lf_topFolderUnderSource(beside);
        }
    }
    return lf_topFolderUnderSource(lf_sourceRoot / name);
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
                const std::string top = lf_includedTopFolder(line, path);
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

// Every spelling the compiler takes for an include of the program's own is read
// as one, so a crossing cannot hide behind angle brackets, blanks or a relative path.
TEST(LayerIncludes, TheIncludeReaderKnowsEverySpellingTheCompilerTakes)
{
    const fs::path rtSession = lf_sourceRoot / "traffic" / "realtraffic" / "rt_session.cpp";
    const struct {
        const char* line;
        const char* top;
    } cases[] = {
        {"#include \"shell/exit/final_exit.h\"", "shell"},
        {"#include <shell/exit/final_exit.h>", "shell"},
        {"# include \"shell/exit/final_exit.h\"", "shell"},
        {"#\tinclude\t<shell/exit/final_exit.h>", "shell"},
        {"  #include\"shell/exit/final_exit.h\"", "shell"},
        {"#  include <shell/exit/final_exit.h> // the exit", "shell"},
        {"#include \"../../shell/exit/final_exit.h\"", "shell"},
        {"#include <../src/shell/exit/final_exit.h>", "shell"},
        {"#include \"traffic/realtraffic/rt_session.h\"", "traffic"},
        {"#include \"rt_session.h\"", "traffic"},
        {"#include <fmt/format.h>", ""},
        {"#include <vector>", ""},
        {"#include \"../../../tools/standin-server/rt_service.h\"", ""},
        {"// #include \"shell/exit/final_exit.h\"", ""},
        {"#define NAME \"shell/exit/final_exit.h\"", ""},
        {"#include_next <shell/exit/final_exit.h>", ""},
        {"#include", ""},
        {"#include \"shell/exit/final_exit.h", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lf_includedTopFolder(c.line, rtSession), c.top) << c.line;
    }
}
