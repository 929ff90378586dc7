#pragma once
// Each test starts and ends with a forgotten headless window layer and a main
// window whose procedure records the messages it gets.

#include "platform/ui/headless/headless_ui.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

namespace ztest {

class HeadlessUiTest : public ::testing::Test {
protected:
    void SetUp() override { ui::headless::reset(); }
    void TearDown() override { ui::headless::reset(); }

    // Creates the window with a procedure that records every message; `onMessage`
    // may add handling (its result is returned when it gives one).
    bool createWindow(int width = 880, int height = 476)
    {
        return ui::createMainWindow("Zavik", 400, 20, width, height, [this](const ui::Message& m) {
            {
                const std::lock_guard lock(mutex);
                received.push_back(m);
            }
            return onMessage ? onMessage(m) : ui::defaultWindowProcedure(m);
        });
    }

    std::vector<ui::Message> messages()
    {
        const std::lock_guard lock(mutex);
        return received;
    }

    std::vector<ui::MessageId> messageIds()
    {
        std::vector<ui::MessageId> ids;
        for (const ui::Message& m : messages()) {
            ids.push_back(m.id);
        }
        return ids;
    }

    std::function<std::int64_t(const ui::Message&)> onMessage;

private:
    std::mutex mutex;
    std::vector<ui::Message> received;
};

}  // namespace ztest
