/*
 * Passes work from the window's thread to the main loop through a queue guarded by a mutex.
 * gf_runOnMainLoopSide decides by the thread id stored in g_guiThread whether to queue or to run
 * at once. The main loop swaps the whole queue out and runs it unlocked.
 */
#include "window_state/gui_hand_over.h"

#include "foundation/log.h"

#include <fmt/format.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace {

struct HandedOver {
    std::string name;
    std::function<void()> work;
};

// A leaf lock: no work runs and nothing else is locked while it is held.
std::mutex g_queueMutex;
std::deque<HandedOver> g_queue;

// The default id matches no running thread, so until gf_markGuiThread is called, work runs at once
// on its caller.
std::atomic<std::thread::id> g_guiThread{};

}  // namespace

void gf_markGuiThread()
{
    g_guiThread = std::this_thread::get_id();
}

bool gf_onGuiThread()
{
    return g_guiThread.load() == std::this_thread::get_id();
}

void gf_handToMainLoop(std::string name, std::function<void()> work)
{
    const std::lock_guard lock(g_queueMutex);
    g_queue.push_back(HandedOver{std::move(name), std::move(work)});
}

void gf_runOnMainLoopSide(std::string name, std::function<void()> work)
{
    if (gf_onGuiThread()) {
        gf_handToMainLoop(std::move(name), std::move(work));
    } else if (work) {
        work();
    }
}

std::size_t gf_runHandedOverWork()
{
    std::deque<HandedOver> batch;
    {
        const std::lock_guard lock(g_queueMutex);
        // Swapping empties the queue in one step, so the work may itself hand over more without a
        // deadlock on g_queueMutex.
        batch.swap(g_queue);
    }
    std::size_t ran = 0;
    while (!batch.empty()) {
        HandedOver next = std::move(batch.front());
        // Removed before it runs, so work that throws is not repeated.
        batch.pop_front();
        try {
            if (next.work) {
                next.work();
            }
        } catch (...) {
            // Keep the order: what did not run goes before anything handed over meanwhile.
            const std::lock_guard lock(g_queueMutex);
            // With A, B and C taken, B throwing and D handed over meanwhile, the queue becomes C,
            // D.
            g_queue.insert(g_queue.begin(), std::make_move_iterator(batch.begin()),
                           std::make_move_iterator(batch.end()));
            throw;
        }
        // Empty functions are skipped but counted.
        ++ran;
    }
    return ran;
}

std::vector<std::string> gf_handedOverWorkNames()
{
    const std::lock_guard lock(g_queueMutex);
    std::vector<std::string> names;
    names.reserve(g_queue.size());
    for (const HandedOver& h : g_queue) {
        names.push_back(h.name);
    }
    return names;
}

std::size_t gf_dropHandedOverWork()
{
    std::deque<HandedOver> dropped;
    {
        const std::lock_guard lock(g_queueMutex);
        // The dropped functions are destroyed at return, after the lock is released.
        dropped.swap(g_queue);
    }
    return dropped.size();
}
