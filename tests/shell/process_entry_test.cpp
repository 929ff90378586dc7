/*
 * Runs the built program as a child process and checks its exit code, its terminal output and its
 * log files. Before the start, each test sets up a condition that must end the program early: a
 * lock already held, a folder in the place of the log, or an unusable lock file. Names such as
 * Log.txt refer to the work folder the child is started in.
 */
#include "foundation/program_identity.h"
#include "platform/os/single_instance.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using ztest::readFile;
using ztest::writeFile;

class ProcessEntryTest : public ztest::WorkDirTest {};

TEST_F(ProcessEntryTest, SecondInstanceEndsAtOnceAndLeavesTheLogsAlone)
{
    writeFile("Log.txt", "current\n");
    writeFile("Log0.txt", "previous\n");
    writeFile("Log00.txt", "oldest\n");
    // This process is "the first instance".
    ASSERT_EQ(os::acquireSingleInstance(g_singleInstanceName).state, os::InstanceGuard::acquired);
    // A second request from the holding process is refused too, which proves that the lock is held
    // before the child starts.
    EXPECT_EQ(os::acquireSingleInstance(g_singleInstanceName).state, os::InstanceGuard::heldElsewhere);

    std::string errorOutput;
    // An exit status keeps the low eight bits, so -1 arrives as 255.
    EXPECT_EQ(ztest::runProgram(ztest::zavikBinary(), {}, work(), &errorOutput), 255);  // -1
    EXPECT_EQ(errorOutput, "") << "nothing on the terminal either";
    EXPECT_EQ(readFile("Log.txt"), "current\n");
    EXPECT_EQ(readFile("Log0.txt"), "previous\n");
    EXPECT_EQ(readFile("Log00.txt"), "oldest\n");
}

TEST_F(ProcessEntryTest, UncreatableLogEndsTheProcessWithAnError)
{
    // A folder of this name cannot be opened for writing as a file, so creating the log fails.
    fs::create_directory("Log.txt");
    EXPECT_EQ(ztest::runProgram(ztest::zavikBinary(), {}, work()), 1);
    EXPECT_TRUE(fs::is_directory("Log.txt"));
}

// Two instances must always find the same lock file: one that cannot be used is
// said on the terminal (no window and no log exist yet), and the program ends.
TEST_F(ProcessEntryTest, ALockFileThatCannotBeUsedIsSaidAndEndsWithCode2)
{
    writeFile(root() / "plain-file", "");
    const struct {
        const char* name;
        fs::path runtimeFolder;
        const char* reason;
    } cases[] = {
        {"a missing runtime folder", root() / "gone", "No such file or directory"},
        {"a file in the place of the folder", root() / "plain-file", "Not a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The child inherits the environment, so this decides where it looks for its lock file.
        setenv("XDG_RUNTIME_DIR", c.runtimeFolder.c_str(), 1);
        const fs::path lockFile = c.runtimeFolder / ("Local__Zavikon_-" + std::to_string(getuid()) + ".lock");
        std::string errorOutput;
        EXPECT_EQ(ztest::runProgram(ztest::zavikBinary(), {}, work(), &errorOutput), 2);
        EXPECT_EQ(errorOutput, "Zavik cannot use its lock file " + lockFile.string() + ": " + c.reason + "\n");
        EXPECT_FALSE(fs::exists("Log.txt"));
    }
}
