/*
 * Prepares the surroundings a test runs in: a fresh temporary folder, environment variables and a
 * working folder that point into it, helpers for small files, and a way to run a program and
 * collect its result. Setup changes state of the whole process. Teardown puts back only the
 * working folder, so the environment variables stay as set.
 */
#include "support/test_env.h"

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace ztest {

TempDir::TempDir()
{
    std::string pattern = (fs::temp_directory_path() / "zavik-test-XXXXXX").string();
    // mkdtemp replaces the six X characters in the string itself, so path_ is taken from the
    // pattern after the call.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
}

TempDir::~TempDir()
{
    // With an error code remove_all reports a failed removal instead of throwing, which in a
    // destructor would end the process.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void WorkDirTest::SetUp()
{
    fs::create_directories(home());
    fs::create_directories(root() / "run");
    fs::create_directories(work() / "docs");
    setenv("HOME", home().c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (root() / "run").c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
    // Kept before the change, as TearDown needs it. The folders must exist by now, or changing
    // into work() throws.
    previousWorkDir_ = fs::current_path();
    fs::current_path(work());
}

void WorkDirTest::TearDown()
{
    // Leaves the temporary folder while it still exists: root_ deletes it later, when the fixture
    // is destroyed.
    fs::current_path(previousWorkDir_);
}

void writeFile(const fs::path& path, const std::string& content)
{
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path());
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> readLines(const fs::path& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

int runProgram(const fs::path& program, const std::vector<std::string>& args, const fs::path& workDir,
               std::string* errorOutput)
{
    int pipeFds[2] = {-1, -1};
    if (errorOutput != nullptr && pipe(pipeFds) != 0) {
        return -1;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        return -1;
    }
    if (pid == 0) {
        if (errorOutput != nullptr) {
            // The program's stderr becomes the pipe. Both original descriptors are then closed, so
            // it holds no spare end.
            dup2(pipeFds[1], STDERR_FILENO);
            close(pipeFds[0]);
            close(pipeFds[1]);
        }
        if (chdir(workDir.c_str()) != 0) {
            _exit(126);
        }
        std::vector<char*> argv;
        std::string programText = program.string();
        argv.push_back(programText.data());
        std::vector<std::string> copies = args;
        for (auto& a : copies) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        execv(programText.c_str(), argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and buffered output the
        // child inherited from the test process.
        _exit(127);
    }
    if (errorOutput != nullptr) {
        // Read to its end before the wait, so a full pipe cannot hold the program.
        close(pipeFds[1]);
        errorOutput->clear();
        char buffer[4096];
        // End of file comes only when every write end is closed, hence the parent's close above. A
        // read interrupted by a signal is tried again.
        for (;;) {
            const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
            if (n > 0) {
                errorOutput->append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                break;
            }
        }
        close(pipeFds[0]);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) {
        return -1;
    }
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    if (WIFSIGNALED(status)) {
        // A program ended by signal 11, for example, gives 139.
        return 128 + WTERMSIG(status);
    }
    return -1;
}

bool useCommaLocale(const fs::path& folder)
{
    const fs::path locales = folder / "locales";
    fs::create_directories(locales);
    const std::string build = "localedef -i de_DE -f UTF-8 '" + (locales / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    if (std::system(build.c_str()) != 0) {
        return false;
    }
    // LOCPATH must be set before setlocale, which looks there for the locale just built.
    setenv("LOCPATH", locales.c_str(), 1);
    return std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
}

fs::path zavikBinary()
{
    return fs::path(ZAVIK_BIN_DIR) / "zavik";
}

fs::path testDataDir()
{
    return ZAVIK_TEST_DATA_DIR;
}

}  // namespace ztest
