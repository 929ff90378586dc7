#pragma once
// Test fixtures: each test gets its own temporary root with a home folder (the
// known folders follow it), a runtime folder and a working folder holding "docs",
// and the process works in that folder. ctest runs every test in a process of
// its own, so changing the working folder and the environment is safe.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace ztest {

// A temporary folder removed with everything in it at destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Fixture: HOME, XDG_RUNTIME_DIR and the working folder point into a TempDir.
class WorkDirTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    const std::filesystem::path& root() const { return root_.path(); }
    std::filesystem::path home() const { return root() / "home"; }
    std::filesystem::path work() const { return root() / "work"; }
    std::filesystem::path roamingAppData() const { return home() / ".config"; }
    std::filesystem::path localAppData() const { return home() / ".local" / "share"; }

private:
    TempDir root_;
    std::filesystem::path previousWorkDir_;
};

void writeFile(const std::filesystem::path& path, const std::string& content);
std::string readFile(const std::filesystem::path& path);
// The file's lines without their line ends (a trailing CR is dropped too).
std::vector<std::string> readLines(const std::filesystem::path& path);

// Runs a program with arguments in a folder and returns its exit code (-1 when
// it could not be started; a signal gives 128 + the signal number). With
// errorOutput set, what it wrote on stderr goes there instead of the test's own.
int runProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
               const std::filesystem::path& workDir, std::string* errorOutput = nullptr);

// Switches LC_NUMERIC to a German locale (decimal comma) built below the folder;
// false when this machine cannot build one.
bool useCommaLocale(const std::filesystem::path& folder);

// The built program and its folder.
std::filesystem::path zavikBinary();
std::filesystem::path testDataDir();

}  // namespace ztest
