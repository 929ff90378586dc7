#include "liveries/scan/livery_walk.h"

#include "foundation/log.h"
#include "foundation/text/text_helpers.h"
#include "foundation/worker_throttle.h"
#include "liveries/scan/file_liveries.h"
#include "liveries/scan/livery_workers.h"
#include "shell/exit/exit_request.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <exception>
#include <future>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::atomic<LiveryTaskStartHook> g_taskStartHook{nullptr};

// One started task: its result, and its thread, joined when the entry goes
// (so no task outlives the walk, whatever way the walk ends).
struct PendingTask {
    std::future<FileLiveries> result;
    std::jthread thread;
};

// One folder's entries in name order; directories that may not be read give none.
std::vector<fs::directory_entry> lf_sortedEntries(const fs::path& folder)
{
    std::vector<fs::directory_entry> entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, fs::directory_options::skip_permission_denied)) {
        entries.push_back(entry);
    }
    std::sort(entries.begin(), entries.end(), [](const fs::directory_entry& a, const fs::directory_entry& b) {
        return a.path().filename().native() < b.path().filename().native();
    });
    return entries;
}

class LiveryWalk {
public:
    LiveryWalk(int priority, const fs::path& root) : priority_(priority), root_(root) {}

    // Depth first, each folder's entries in name order, a folder's content
    // right after the folder itself. Failures to list a folder are thrown.
    void iterate()
    {
        struct Level {
            std::vector<fs::directory_entry> entries;
            std::size_t next = 0;
        };
        std::vector<Level> levels;
        levels.push_back({lf_sortedEntries(root_)});
        while (!levels.empty() && !stopped_) {
            Level& level = levels.back();
            if (level.next == level.entries.size()) {
                levels.pop_back();
                continue;
            }
            const fs::directory_entry entry = level.entries[level.next++];
            const bool descend = examine(entry);
            if (pending_.size() > static_cast<std::size_t>(std::max(g_hardwareThreads.load(), 1))) {
                takeOldest("futs inner");
            }
            if (descend && !stopped_) {
                levels.push_back({lf_sortedEntries(entry.path())});  // may invalidate level
            }
        }
    }

    // Every task still pending, in the order started.
    void drain()
    {
        while (!pending_.empty()) {
            takeOldest("futs outer");
        }
    }

private:
    // Starts the entry's task when it is a livery file; returns whether the walk goes below it.
    bool examine(const fs::directory_entry& entry)
    {
        const std::string text = entry.path().string();
        try {
            std::error_code ignored;
            const bool descend = gf_walkMayDescend(text) && entry.is_directory(ignored);
            if (gf_isLiveryFileName(entry.path()) && entry.is_regular_file()) {
                startTask(entry.path(), text);
            }
            return descend;
        } catch (const std::exception& e) {
            gf_logWarning(fmt::format("liveries search in {} aborted, cause: {}", text, e.what()));
            return false;
        }
    }

    void startTask(const fs::path& file, const std::string& text)
    {
        // The result of a scan cut short is thrown away: no more work for it.
        if (gf_exitOrStopPending()) {
            stopped_ = true;
            return;
        }
        gf_waitForWorkerSlot();
        if (gf_exitOrStopPending()) {
            stopped_ = true;
            return;
        }
        if (const LiveryTaskStartHook hook = g_taskStartHook.load()) {
            hook(file);
        }
        const bool ivao = gf_isIvaoLiveryPath(text);
        std::packaged_task<FileLiveries()> task([priority = priority_, file, ivao] {
            return ivao ? gf_searchIvaoLiveriesInFile(priority, file) : gf_searchLiveriesinFile(priority, file);
        });
        PendingTask pending{task.get_future(), {}};
        // The slot is counted before the thread runs and given back when the thread's work is gone.
        pending.thread = std::jthread([slot = WorkerSlot(), task = std::move(task)]() mutable { task(); });
        pending_.push_back(std::move(pending));
    }

    void takeOldest(const char* where)
    {
        PendingTask task = std::move(pending_.front());
        pending_.pop_front();
        try {
            g_scannedLiveries.splice(g_scannedLiveries.end(), gf_settleTitleClaims(task.result.get()));
        } catch (const std::exception& e) {
            gf_logWarning(fmt::format("liveries search aborted, {}, {}", where, e.what()));
        }
    }

    int priority_;
    const fs::path& root_;
    std::deque<PendingTask> pending_;
    bool stopped_ = false;
};

}  // namespace

bool gf_walkMayDescend(std::string_view pathText)
{
    if (pathText.size() >= g_liveryWalkPathLimit) {
        return false;
    }
    return std::none_of(g_liveryWalkSkipWords.begin(), g_liveryWalkSkipWords.end(),
                        [&](std::string_view word) { return pathText.find(word) != std::string_view::npos; });
}

bool gf_isLiveryFileName(const fs::path& file)
{
    return gf_equalsIcase(file.filename().string(), "aircraft.cfg");
}

bool gf_isIvaoLiveryPath(std::string_view pathText)
{
    return pathText.find("ivao_x-csl") != std::string_view::npos || pathText.find("IVAO_MTL") != std::string_view::npos;
}

void gf_walkLiveryFolder(int priority, const fs::path& root)
{
    LiveryWalk walk(priority, root);
    try {
        walk.iterate();
    } catch (const std::exception& e) {
        gf_logWarning(fmt::format("liveries search in folder {} aborted because of iterator problem: {}",
                                  root.string(), e.what()));
    }
    // Also after an early end: every task's result is taken before the driver
    // writes the reports and empties the collectors the tasks append to.
    walk.drain();
}

void gf_setLiveryTaskStartHookForTest(LiveryTaskStartHook hook)
{
    g_taskStartHook = hook;
}
