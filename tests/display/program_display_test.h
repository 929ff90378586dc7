#pragma once
// Fixture of the display tests that run the real program in a complete working
// folder (start_up_working_folder.h) under the X display tools/test.sh starts.

#include "running_program.h"
#include "start_up_working_folder.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace ztest::x {

class ProgramDisplayTest : public ztest::WorkDirTest {
protected:
    void SetUp() override
    {
        if (!hasDisplay()) {
            GTEST_SKIP() << "no X display (tools/test.sh starts Xvfb)";
        }
        WorkDirTest::SetUp();
        // The start-up runs to its end, so the status line is not an error's.
        folder = std::make_unique<ztest::StartUpWorkingFolder>(root(), work(), roamingAppData());
    }
    void TearDown() override
    {
        program.kill();
        folder.reset();
        if (hasDisplay()) {
            WorkDirTest::TearDown();
        }
    }

    static bool hasDisplay() { return std::getenv("DISPLAY") != nullptr; }

    std::unique_ptr<ztest::StartUpWorkingFolder> folder;
    RunningProgram program;
};

}  // namespace ztest::x
