#include "foundation/program_identity.h"
#include "platform/os/single_instance.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using ztest::readFile;
using ztest::writeFile;

class ProcessEntryTest : public ztest::WorkDirTest {};

TEST_F(ProcessEntryTest, SecondInstanceEndsAtOnceAndLeavesTheLogsAlone)
{
    writeFile("Log.txt", "current\n");
    writeFile("Log0.txt", "previous\n");
    writeFile("Log00.txt", "oldest\n");
    ASSERT_TRUE(os::acquireSingleInstance(g_singleInstanceName));  // this process is "the first instance"
    EXPECT_FALSE(os::acquireSingleInstance(g_singleInstanceName));

    EXPECT_EQ(ztest::runProgram(ztest::zavikBinary(), {}, work()), 255);  // -1
    EXPECT_EQ(readFile("Log.txt"), "current\n");
    EXPECT_EQ(readFile("Log0.txt"), "previous\n");
    EXPECT_EQ(readFile("Log00.txt"), "oldest\n");
}

TEST_F(ProcessEntryTest, UncreatableLogEndsTheProcessWithAnError)
{
    fs::create_directory("Log.txt");
    EXPECT_EQ(ztest::runProgram(ztest::zavikBinary(), {}, work()), 1);
    EXPECT_TRUE(fs::is_directory("Log.txt"));
}
