#include "shell/exit/program_threads.h"

#include <algorithm>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

std::atomic<std::int32_t> g_threadCount{0};

namespace {

constexpr auto joinPollInterval = std::chrono::milliseconds(10);

struct KeptThread {
    KeptThread(std::string n, std::shared_ptr<std::atomic<bool>> e, std::thread t)
        : name(std::move(n)), ended(std::move(e)), thread(std::move(t))
    {
    }
    KeptThread(KeptThread&&) = default;
    KeptThread& operator=(KeptThread&&) = default;
    // A thread still held when the list goes (the process ends without the
    // program end's join) is let go: destroying a joinable thread would abort.
    ~KeptThread()
    {
        if (thread.joinable()) {
            thread.detach();
        }
    }

    std::string name;
    std::shared_ptr<std::atomic<bool>> ended;
    std::thread thread;
};

// A leaf lock: only the list of kept threads is changed under it.
std::mutex g_keptMutex;
std::list<KeptThread> g_kept;

struct CountedThread {
    std::string name;
    std::thread::id id;  // empty until bound
};
// A leaf lock: the counted threads by the serial of their guard (their start order).
std::mutex g_countedMutex;
std::map<std::uint64_t, CountedThread> g_counted;
std::uint64_t g_nextCountedSerial = 0;  // under g_countedMutex

// Takes the kept threads that have ended out of the list, to be joined outside the lock.
std::list<KeptThread> lf_takeEnded()
{
    std::list<KeptThread> ended;
    const std::lock_guard lock(g_keptMutex);
    for (auto it = g_kept.begin(); it != g_kept.end();) {
        auto next = std::next(it);
        if (it->ended->load()) {
            ended.splice(ended.end(), g_kept, it);
        }
        it = next;
    }
    return ended;
}

void lf_join(std::list<KeptThread>& threads)
{
    for (KeptThread& t : threads) {
        if (t.thread.joinable() && t.thread.get_id() != std::this_thread::get_id()) {
            t.thread.join();
        } else if (t.thread.joinable()) {
            // A thread never joins itself; its handle is let go instead.
            t.thread.detach();
        }
    }
}

}  // namespace

ThreadCountGuard::ThreadCountGuard(std::string name)
{
    {
        const std::lock_guard lock(g_countedMutex);
        entry_ = g_nextCountedSerial++;
        g_counted.emplace(entry_, CountedThread{std::move(name), std::this_thread::get_id()});
    }
    g_threadCount.fetch_add(1);
}

ThreadCountGuard::~ThreadCountGuard()
{
    {
        const std::lock_guard lock(g_countedMutex);
        g_counted.erase(entry_);
    }
    g_threadCount.fetch_sub(1);
}

void ThreadCountGuard::bindToThisThread()
{
    const std::lock_guard lock(g_countedMutex);
    if (const auto it = g_counted.find(entry_); it != g_counted.end()) {
        it->second.id = std::this_thread::get_id();
    }
}

void gf_startProgramThread(std::string name, std::function<void()> body)
{
    std::list<KeptThread> ended = lf_takeEnded();
    lf_join(ended);

    auto endedFlag = std::make_shared<std::atomic<bool>>(false);
    // Counted before it runs, so a wait for the others never misses a thread just started.
    auto guard = std::make_shared<ThreadCountGuard>(name);
    const std::lock_guard lock(g_keptMutex);
    std::thread thread([body = std::move(body), endedFlag, guard]() mutable {
        {
            const std::shared_ptr<ThreadCountGuard> counted = std::move(guard);
            counted->bindToThisThread();
            body();
            body = nullptr;
        }
        endedFlag->store(true);
    });
    g_kept.emplace_back(std::move(name), std::move(endedFlag), std::move(thread));
}

std::vector<std::string> gf_runningProgramThreads()
{
    std::vector<std::string> names;
    const std::lock_guard lock(g_countedMutex);
    for (const auto& [serial, counted] : g_counted) {
        names.push_back(counted.name);
    }
    return names;
}

std::vector<std::string> gf_joinEndedProgramThreads()
{
    std::list<KeptThread> ended = lf_takeEnded();
    lf_join(ended);
    std::vector<std::string> names;
    const std::lock_guard lock(g_countedMutex);
    for (const auto& [serial, counted] : g_counted) {
        if (counted.id != std::this_thread::get_id()) {
            names.push_back(counted.name);
        }
    }
    return names;
}

bool gf_joinProgramThreads(std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        std::list<KeptThread> ended = lf_takeEnded();
        lf_join(ended);
        {
            const std::lock_guard lock(g_keptMutex);
            if (g_kept.empty()) {
                return true;
            }
        }
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        std::this_thread::sleep_for(joinPollInterval);
    }
}
