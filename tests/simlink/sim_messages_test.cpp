// The queue of messages to the main loop and its drain.

#include "simlink_fixture.h"

#include <thread>

using namespace simlink_test;

namespace {

using SimMessages = SimLinkTest;

// The first message comes from another thread, as a reader would post it. Joining that thread
// before the next post fixes the order that is compared below.
TEST_F(SimMessages, DrainHandsOverInPostingOrderAndEmpties)
{
    std::thread reader([] { gf_postSimMessage(SimMessage{0, 0x3C0001, 0, SimMessageKind::callsignBlocked, 0, 0}); });
    reader.join();
    gf_postSimMessage(SimMessage{101, 0, 0, SimMessageKind::objectRemoved, 0, 0});
    gf_postSimMessage(SimMessage{102, 1, 0, SimMessageKind::aircraftNearUser, 364, 0});

    std::vector<std::pair<SimMessageKind, std::uint32_t>> seen;
    bool afterRan = false;
    // The second callback runs once the queue is empty. The flag is needed because the check
    // inside it would pass unnoticed if it never ran.
    gf_drainSimMessages([&](const SimMessage& m) { seen.emplace_back(m.kind, m.objectId); },
                        [&] {
                            afterRan = true;
                            EXPECT_TRUE(g_simMessages.empty());
                        });
    EXPECT_TRUE(afterRan);
    EXPECT_EQ(seen, (std::vector<std::pair<SimMessageKind, std::uint32_t>>{{SimMessageKind::callsignBlocked, 0},
                                                                           {SimMessageKind::objectRemoved, 101},
                                                                           {SimMessageKind::aircraftNearUser, 102}}));
    seen.clear();
    // The second callback may be left out. Draining an empty queue hands over nothing.
    gf_drainSimMessages([&](const SimMessage& m) { seen.emplace_back(m.kind, m.objectId); });
    EXPECT_TRUE(seen.empty());
}

}  // namespace
