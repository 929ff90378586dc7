#pragma once
// Fixture for code that writes to Log.txt: the log is open in the test's
// working folder, and logLines() reads what was written so far.

#include "foundation/log.h"
#include "support/test_env.h"

#include <algorithm>
#include <string>
#include <vector>

namespace ztest {

class LoggedTest : public WorkDirTest {
protected:
    void SetUp() override
    {
        WorkDirTest::SetUp();
        gf_openLog();
    }
    void TearDown() override
    {
        g_log.close();
        WorkDirTest::TearDown();
    }
    // Every line after the header.
    std::vector<std::string> logLines() const
    {
        gf_flushLog();
        auto lines = readLines(work() / g_logFileName);
        if (!lines.empty()) {
            lines.erase(lines.begin());
        }
        return lines;
    }
    bool logHas(const std::string& line) const
    {
        const auto lines = logLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

}  // namespace ztest
