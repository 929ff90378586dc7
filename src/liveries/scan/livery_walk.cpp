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
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

// The walk runs on two sides. The workers (g_hardwareThreads threads, each job
// holding a worker slot while it runs) list the folders and read the livery
// files as soon as they are known, in any order: listing a folder costs more
// than reading its aircraft.cfg, so it must not wait for the walking thread.
// The walking thread goes through the tree in walk order (depth first, each
// folder's entries in name order) and takes each file's result there, settling
// its title claims. What the walk keeps, reports and logs is therefore that
// of a walk on one thread, whatever the workers' order.

namespace {

std::atomic<LiveryTaskStartHook> g_taskStartHook{nullptr};

// One folder's entries in name order; folders that may not be read give none.
std::vector<fs::directory_entry> lf_sortedEntries(const fs::path& folder)
{
    std::vector<fs::directory_entry> entries;
    for (const fs::directory_entry& entry :
         fs::directory_iterator(folder, fs::directory_options::skip_permission_denied)) {
        entries.push_back(entry);
    }
    std::sort(entries.begin(), entries.end(), [](const fs::directory_entry& a, const fs::directory_entry& b) {
        return a.path().filename().native() < b.path().filename().native();
    });
    return entries;
}

struct Folder;

// A folder that is no link lies where its parent really lies: only links need
// the system to resolve them (a few system calls for every part of the path).
fs::path lf_realPathOf(const fs::directory_entry& entry, const fs::path& parentRealPath, std::error_code& unresolved)
{
    std::error_code notKnown;
    if (!parentRealPath.empty() && !entry.is_symlink(notKnown) && !notKnown) {
        unresolved.clear();
        return parentRealPath / entry.path().filename();
    }
    return fs::canonical(entry.path(), unresolved);
}

// One livery file's task and its result.
struct FileTask {
    fs::path file;
    bool ivao = false;
    // Set under the walk's lock, after the result; read without it by the
    // walking thread, which then needs no lock for a task already done.
    std::atomic<bool> done = false;
    std::optional<FileLiveries> result;
    std::exception_ptr error;
};

// One entry of a listed folder as the walk meets it.
struct Item {
    std::string text;                // the full path as a narrow string
    std::unique_ptr<Folder> folder;  // the walk goes below it
    std::unique_ptr<FileTask> file;  // a livery file
    std::string failure;             // examining the entry failed
};

struct Folder {
    fs::path path;
    fs::path realPath;             // links resolved; empty when that failed
    const Folder* parent = nullptr;  // the folder it was listed in; none for the root
    std::atomic<bool> listed = false;  // set under the walk's lock, after items and error
    std::exception_ptr error;
    std::vector<Item> items;  // in name order, once listed
};

struct Job {
    Folder* folder = nullptr;  // list it
    FileTask* file = nullptr;  // or read it
};

class LiveryWalk {
public:
    LiveryWalk(int priority, const fs::path& root) : priority_(priority)
    {
        root_.path = root;
        std::error_code ignored;
        root_.realPath = fs::canonical(root, ignored);
        const int workers = std::max(g_hardwareThreads.load(), 1);
        limit_ = static_cast<std::size_t>(workers);
        for (int i = 0; i < workers; ++i) {
            threads_.emplace_back([this] { work(); });
        }
    }

    // Every job still queued is dropped, the running ones end, the threads are joined.
    // The tree of some thousand folders and files is freed by the workers on
    // their way out, once none of them runs a job in it: freed by the walking
    // thread alone, it takes about a tenth of the walk.
    ~LiveryWalk()
    {
        {
            std::unique_lock lock(mutex_);
            abandoned_ = true;
            closing_ = true;
            jobDone_.wait(lock, [this] { return busy_ == 0; });
            garbage_ = std::move(root_.items);
            garbageReady_ = true;
        }
        jobReady_.notify_all();
        for (std::thread& thread : threads_) {
            thread.join();
        }
    }

    LiveryWalk(const LiveryWalk&) = delete;
    LiveryWalk& operator=(const LiveryWalk&) = delete;

    // The walking thread's side; a listing that failed is thrown where the walk reaches it.
    void iterate()
    {
        struct Level {
            Folder* folder;
            std::size_t next = 0;
        };
        list(root_);  // on this thread: a root that cannot be listed is thrown at once
        if (root_.error) {
            std::rethrow_exception(root_.error);
        }
        std::vector<Level> levels{{&root_}};
        while (!levels.empty() && !stopped_) {
            Level& level = levels.back();
            if (level.next == level.folder->items.size()) {
                levels.pop_back();
                continue;
            }
            Item& item = level.folder->items[level.next++];
            if (!item.failure.empty()) {
                gf_logWarning(fmt::format("liveries search in {} aborted, cause: {}", item.text, item.failure));
            }
            if (item.file) {
                reachFile(*item.file);
            }
            if (item.folder && !stopped_) {
                waitForListing(*item.folder);
                levels.push_back({item.folder.get()});  // level may move: not used after this
            }
        }
    }

    // The files reached and not yet taken, in walk order.
    void drain()
    {
        while (!pending_.empty()) {
            takeOldest("futs outer");
        }
    }

    // The workers start no further job: a walk cut short throws its result away.
    void abandon()
    {
        const std::lock_guard lock(mutex_);
        abandoned_ = true;
    }

private:
    // A file the walk reaches is started in walk order: its result is taken
    // once more than the workers' number are pending, the oldest first.
    void reachFile(FileTask& task)
    {
        if (const LiveryTaskStartHook hook = g_taskStartHook.load()) {
            hook(task.file);
        }
        // The result of a scan cut short is thrown away: no more work for it.
        if (gf_exitOrStopPending()) {
            stopped_ = true;
            abandon();
            return;
        }
        pending_.push_back(&task);
        if (pending_.size() > limit_) {
            takeOldest("futs inner");
        }
    }

    void takeOldest(const char* where)
    {
        FileTask& task = *pending_.front();
        pending_.pop_front();
        // Mostly the workers are ahead of the walk: the lock, which they all
        // take between jobs, is only taken to wait.
        if (!task.done.load(std::memory_order_acquire)) {
            std::unique_lock lock(mutex_);
            walkerWaiting_ = true;
            jobDone_.wait(lock, [&] { return task.done.load(); });
            walkerWaiting_ = false;
        }
        try {
            if (task.error) {
                std::rethrow_exception(task.error);
            }
            if (task.result) {
                g_scannedLiveries.splice(g_scannedLiveries.end(), gf_settleTitleClaims(std::move(*task.result)));
            }
        } catch (const std::exception& e) {
            gf_logWarning(fmt::format("liveries search aborted, {}, {}", where, e.what()));
        }
        task.result.reset();
    }

    void waitForListing(Folder& folder)
    {
        if (!folder.listed.load(std::memory_order_acquire)) {
            std::unique_lock lock(mutex_);
            walkerWaiting_ = true;
            jobDone_.wait(lock, [&] { return folder.listed.load(); });
            walkerWaiting_ = false;
        }
        if (folder.error) {
            std::rethrow_exception(folder.error);
        }
    }

    // Lists the folder and makes its items; hands their jobs to the workers.
    void list(Folder& folder)
    {
        std::vector<Item> items;
        std::exception_ptr error;
        try {
            for (fs::directory_entry& entry : lf_sortedEntries(folder.path)) {
                items.push_back(examine(entry, folder));
            }
        } catch (...) {
            error = std::current_exception();
            items.clear();
        }
        std::vector<Job> jobs;
        for (Item& item : items) {
            if (item.folder) {
                jobs.push_back({item.folder.get(), nullptr});
            }
            if (item.file) {
                jobs.push_back({nullptr, item.file.get()});
            }
        }
        {
            const std::lock_guard lock(mutex_);
            folder.items = std::move(items);
            folder.error = error;
            folder.listed.store(true, std::memory_order_release);
            for (const Job& job : jobs) {
                (job.file != nullptr ? fileJobs_ : folderJobs_).push_back(job);
            }
        }
        // A worker per new job, no more: most folders bring one job, and waking
        // every worker for it only has them fight over the lock.
        if (jobs.size() == 1) {
            jobReady_.notify_one();
        } else if (!jobs.empty()) {
            jobReady_.notify_all();
        }
    }

    // A link back to a folder the walk is in: followed, it would repeat the
    // walk below it until the paths grow too long, doubling it with each
    // further such link. Links elsewhere are followed (packages are often linked in).
    static bool loopsBack(const Folder& listedIn, const fs::path& realPath)
    {
        for (const Folder* f = &listedIn; f != nullptr; f = f->parent) {
            if (!f->realPath.empty() && f->realPath == realPath) {
                return true;
            }
        }
        return false;
    }

    // Whether the walk goes below the entry of the folder, and whether it is a livery file.
    Item examine(const fs::directory_entry& entry, const Folder& listedIn)
    {
        Item item;
        item.text = entry.path().string();
        try {
            std::error_code ignored;
            if (gf_walkMayDescend(item.text) && entry.is_directory(ignored)) {
                std::error_code unresolved;
                fs::path realPath = lf_realPathOf(entry, listedIn.realPath, unresolved);
                if (unresolved || !loopsBack(listedIn, realPath)) {
                    item.folder = std::make_unique<Folder>();
                    item.folder->path = entry.path();
                    item.folder->realPath = unresolved ? fs::path() : std::move(realPath);
                    item.folder->parent = &listedIn;
                }
            }
            if (gf_isLiveryFileName(entry.path()) && entry.is_regular_file()) {
                item.file = std::make_unique<FileTask>();
                item.file->file = entry.path();
                item.file->ivao = gf_isIvaoLiveryPath(item.text);
            }
        } catch (const std::exception& e) {
            item.failure = e.what();
        }
        return item;
    }

    void read(FileTask& task)
    {
        try {
            task.result = task.ivao ? gf_searchIvaoLiveriesInFile(priority_, task.file)
                                    : gf_searchLiveriesinFile(priority_, task.file);
        } catch (...) {
            task.error = std::current_exception();
        }
        const std::lock_guard lock(mutex_);
        task.done.store(true, std::memory_order_release);
    }

    void work()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            jobReady_.wait(lock, [this] { return closing_ || abandoned_ || !fileJobs_.empty() || !folderJobs_.empty(); });
            if ((fileJobs_.empty() && folderJobs_.empty()) || abandoned_) {
                if (closing_) {
                    freeGarbage(lock);
                    return;  // nobody waits for a job any more
                }
                // Abandoned: every queued job ends unrun.
                for (auto* queue : {&fileJobs_, &folderJobs_}) {
                    for (const Job& job : *queue) {
                        markUnrun(job);
                    }
                    queue->clear();
                }
                jobDone_.notify_all();
                jobReady_.wait(lock, [this] { return closing_; });
                freeGarbage(lock);
                return;
            }
            // Files first: the walk takes their results in its order, while
            // the folders listed ahead of it are only needed when it gets there.
            std::deque<Job>& queue = fileJobs_.empty() ? folderJobs_ : fileJobs_;
            const Job job = queue.front();
            queue.pop_front();
            ++busy_;
            lock.unlock();
            if (gf_exitOrStopPending()) {
                // A walk cut short goes no further: its result is thrown away.
                lock.lock();
                markUnrun(job);
            } else {
                {
                    const WorkerSlot slot;
                    if (job.folder != nullptr) {
                        list(*job.folder);
                    } else {
                        read(*job.file);
                    }
                }
                lock.lock();
            }
            --busy_;
            // One thread waits for jobs done: the walking thread, or it closing the walk.
            if (walkerWaiting_ || closing_) {
                jobDone_.notify_one();
            }
        }
    }

    // Under the lock, as the workers end: the tree's items, one at a time, each freed outside the lock.
    void freeGarbage(std::unique_lock<std::mutex>& lock)
    {
        jobReady_.wait(lock, [this] { return garbageReady_; });
        while (!garbage_.empty()) {
            Item item = std::move(garbage_.back());
            garbage_.pop_back();
            lock.unlock();
            item = Item();
            lock.lock();
        }
    }

    // Under the lock: the job's folder or file counts as done, with nothing in it.
    static void markUnrun(const Job& job)
    {
        if (job.folder != nullptr) {
            job.folder->listed = true;
        } else {
            job.file->done = true;
        }
    }

    int priority_;
    Folder root_;
    std::size_t limit_ = 1;
    std::deque<FileTask*> pending_;  // reached, not yet taken: walking thread only
    bool stopped_ = false;           // walking thread only

    std::mutex mutex_;
    std::condition_variable jobReady_;  // for the workers
    std::condition_variable jobDone_;   // for the walking thread
    std::deque<Job> fileJobs_;          // under mutex_
    std::deque<Job> folderJobs_;        // under mutex_
    bool walkerWaiting_ = false;        // under mutex_
    std::size_t busy_ = 0;              // workers running a job, under mutex_
    std::vector<Item> garbage_;         // under mutex_
    bool garbageReady_ = false;         // under mutex_
    bool abandoned_ = false;            // under mutex_
    bool closing_ = false;              // under mutex_
    std::vector<std::thread> threads_;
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
    // Also after an early end: every task's result is taken, and every worker
    // has ended, before the driver writes the reports and empties the
    // collectors the tasks append to.
    walk.drain();
}

void gf_setLiveryTaskStartHookForTest(LiveryTaskStartHook hook)
{
    g_taskStartHook = hook;
}
