#include "liveries/scan/livery_walk.h"

#include "foundation/log.h"
#include "foundation/text/text_helpers.h"
#include "foundation/worker_throttle.h"
#include "liveries/scan/file_liveries.h"
#include "liveries/scan/livery_workers.h"
#include "liveries/scan/scan_reports.h"
#include "foundation/exit/exit_request.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <queue>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

// The walk runs on two sides. The workers (g_hardwareThreads threads, each job
// holding a worker slot while it runs) list the folders and read the livery
// files ahead of the walking thread, the earliest in walk order first: listing
// a folder costs more than reading its aircraft.cfg, so it must not wait for
// the walking thread. The walking thread goes through the tree in walk order
// (depth first, each folder's entries in name order) and takes each file's
// result there, settling its title claims and handing over its fix lines. What
// the walk keeps, reports and logs is therefore that of a walk on one thread,
// whatever the workers' order.
//
// What the walk holds stays small whatever the tree's size: a listing keeps
// only the entries the walk does something with (folders to go below, livery
// files, failures), each folder and file task goes as soon as the walk has
// passed it, and the workers go only so far ahead of it (lf_entriesAheadLimit,
// lf_filesAheadPerWorker). The job the walking thread waits for is always
// taken next, past those bounds, so they never stop the walk.

namespace {

// Entries that the workers' listings keep for the walk ahead of the folder it
// is in (about 300 bytes each): enough to keep every worker busy.
constexpr std::size_t lf_entriesAheadLimit = 4096;
// Livery files read, or being read, ahead of the walk, per worker.
constexpr std::size_t lf_filesAheadPerWorker = 16;
// Tasks and folders the walk is done with, handed to the workers to free at a time.
constexpr std::size_t lf_spentBatch = 64;

std::atomic<LiveryTaskStartHook> g_taskStartHook{nullptr};
std::atomic<LiveryThreadStartHook> g_threadStartHook{nullptr};

// A worker thread running work, or the system's refusal (std::system_error), as std::thread gives it.
template <typename Work>
std::thread lf_startThread(Work work)
{
    if (const LiveryThreadStartHook hook = g_threadStartHook.load(); hook != nullptr && !hook()) {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    }
    return std::thread(std::move(work));
}

// Where an entry lies in the walk: its index in its folder after its folder's
// key, so that comparing keys as bytes gives the walk order (a folder before
// what lies below it, which comes before its next entry). An index below 255
// takes one byte, a larger one 0xFF and four bytes, high byte first. The first
// eight bytes, as a number, decide most comparisons at once: the workers
// compare keys under the walk's lock.
struct WalkKey {
    std::string bytes;
    std::uint64_t head = 0;

    WalkKey below(std::size_t index) const
    {
        constexpr std::size_t oneByte = 0xFF;
        WalkKey key{bytes, 0};
        if (index < oneByte) {
            key.bytes += static_cast<char>(index);
        } else {
            key.bytes += static_cast<char>(oneByte);
            const auto i = static_cast<std::uint32_t>(index);
            for (const int shift : {24, 16, 8, 0}) {
                key.bytes += static_cast<char>((i >> shift) & 0xFF);
            }
        }
        for (std::size_t b = 0; b < sizeof key.head; ++b) {
            const auto byte = b < key.bytes.size() ? static_cast<unsigned char>(key.bytes[b]) : 0U;
            key.head = (key.head << 8) | byte;
        }
        return key;
    }

    bool operator>(const WalkKey& other) const { return head != other.head ? head > other.head : bytes > other.bytes; }
};

// A folder that is no link lies where its parent really lies: only links need
// the system to resolve them (a few system calls for every part of the path).
std::string lf_realPathOf(const fs::directory_entry& entry, const std::string& parentRealPath,
                          std::error_code& unresolved)
{
    std::error_code notKnown;
    if (!parentRealPath.empty() && !entry.is_symlink(notKnown) && !notKnown) {
        unresolved.clear();
        return (fs::path(parentRealPath) / entry.path().filename()).string();
    }
    return fs::canonical(entry.path(), unresolved).string();
}

// One livery file's task and its result. Paths are kept as text: a
// std::filesystem::path also holds each of its parts.
struct FileTask {
    std::string file;
    WalkKey key;
    bool ivao = false;
    bool picked = false;  // by a worker or the walking thread, under the walk's lock
    // Set after the result; the walking thread waits for it under the walk's lock.
    std::atomic<bool> done = false;
    std::optional<FileLiveries> result;
    std::exception_ptr error;
    std::vector<std::string> fixLines;  // the file's Fixes.txt lines, handed over with its result
};

struct Folder;

// One kept entry of a listed folder as the walk meets it.
struct Item {
    std::unique_ptr<Folder> folder;  // the walk goes below it
    std::unique_ptr<FileTask> file;  // a livery file, until the walk reaches it
    std::string failure;             // examining the entry failed: the log line
};

struct Folder {
    std::string path;
    std::string realPath;            // links resolved; empty when that failed
    WalkKey key;
    const Folder* parent = nullptr;  // the folder it was listed in; none for the root
    bool picked = false;             // by a worker or the walking thread, under the walk's lock
    std::atomic<bool> listed = false;  // set under the walk's lock, after items and error
    std::exception_ptr error;
    std::vector<Item> items;  // in name order, once listed
};

// What the walking thread is done with. The workers free it: on the walking
// thread, freeing what the workers made costs about as much as taking the results.
struct Spent {
    std::vector<std::unique_ptr<FileTask>> tasks;
    std::vector<std::unique_ptr<Folder>> folders;
    std::size_t size() const { return tasks.size() + folders.size(); }
};

struct Job {
    Folder* folder = nullptr;  // list it
    FileTask* file = nullptr;  // or read it
    Spent spent;               // or free it
};

// Walk order first in a queue: std::priority_queue puts the largest on top.
struct LaterInWalk {
    template <typename T>
    bool operator()(const T* a, const T* b) const
    {
        return a->key > b->key;
    }
};

class LiveryWalk {
public:
    LiveryWalk(int priority, const fs::path& root) : priority_(priority)
    {
        root_.path = root.string();
        std::error_code ignored;
        root_.realPath = fs::canonical(root, ignored).string();
        const int workers = std::max(g_hardwareThreads.load(), 1);
        limit_ = static_cast<std::size_t>(workers);
        filesAheadLimit_ = limit_ * lf_filesAheadPerWorker;
        threads_.reserve(limit_);
        for (int i = 0; i < workers; ++i) {
            try {
                threads_.push_back(lf_startThread([this] { work(); }));
            } catch (const std::exception& e) {
                // The walk goes on with the workers it has; with none, on its own thread.
                gf_logWarning(fmt::format("liveries search in {} aborted, cause: {}", root_.path, e.what()));
            }
        }
    }

    // The workers end after their running jobs; what is left of the tree goes with the walk.
    ~LiveryWalk()
    {
        {
            const std::lock_guard lock(mutex_);
            abandoned_ = true;
            closing_ = true;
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
            std::unique_ptr<Folder>* owner;  // the item holding it; none for the root
            std::size_t next = 0;
        };
        list(root_);  // on this thread: a root that cannot be listed is thrown at once
        if (root_.error) {
            std::rethrow_exception(root_.error);
        }
        enter(root_);
        std::vector<Level> levels{{&root_, nullptr}};
        while (!levels.empty() && !stopped_) {
            Level& level = levels.back();
            if (level.next == level.folder->items.size()) {
                std::unique_ptr<Folder>* owner = level.owner;
                levels.pop_back();
                if (owner != nullptr) {
                    spent_.folders.push_back(std::move(*owner));  // passed: nothing refers to it or below it
                    handOverSpent();
                }
                continue;
            }
            Item& item = level.folder->items[level.next++];
            if (!item.failure.empty()) {
                gf_logWarning(item.failure);
            }
            if (item.file) {
                reachFile(item.file);
            }
            if (item.folder && !stopped_) {
                waitForListing(*item.folder);
                enter(*item.folder);
                levels.push_back({item.folder.get(), &item.folder});  // level may move: not used after this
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

private:
    // A file the walk reaches is started in walk order: its result is taken
    // once more than the workers' number are pending, the oldest first.
    void reachFile(std::unique_ptr<FileTask>& task)
    {
        if (const LiveryTaskStartHook hook = g_taskStartHook.load()) {
            hook(fs::path(task->file));
        }
        // The result of a scan cut short is thrown away: no more work for it.
        // The task stays with its entry, where a worker may still be reading it.
        if (gf_exitOrStopPending()) {
            stopped_ = true;
            abandon();
            return;
        }
        pending_.push_back(std::move(task));
        if (pending_.size() > limit_) {
            takeOldest("futs inner");
        }
    }

    void takeOldest(const char* where)
    {
        std::unique_ptr<FileTask>& task = spent_.tasks.emplace_back(std::move(pending_.front()));
        pending_.pop_front();
        // Mostly the workers are ahead of the walk: the lock, which they all
        // take between jobs, is only taken to wait.
        if (!task->done.load(std::memory_order_acquire)) {
            waitFor(nullptr, task.get(), [&] { return task->done.load(); });
        }
        if (task->picked) {
            giveBack(filesAhead_, 1, filesAheadLimit_);
        }
        for (std::string& line : task->fixLines) {
            gf_reportFix(std::move(line));
        }
        try {
            if (task->error) {
                std::rethrow_exception(task->error);
            }
            if (task->result) {
                g_scannedLiveries.splice(g_scannedLiveries.end(), gf_settleTitleClaims(std::move(*task->result)));
            }
        } catch (const std::exception& e) {
            gf_logWarning(fmt::format("liveries search aborted, {}, {}", where, e.what()));
        }
        handOverSpent();
    }

    // A batch of what the walk is done with goes to the workers, which take it
    // before their next job (no worker is woken for it: they are never long
    // without one while the walk runs); with no worker, it is freed here.
    void handOverSpent()
    {
        if (spent_.size() < lf_spentBatch) {
            return;
        }
        if (!threads_.empty()) {
            const std::lock_guard lock(mutex_);
            spentJobs_.push_back(std::move(spent_));
        }
        spent_ = Spent();
    }

    void waitForListing(Folder& folder)
    {
        if (!folder.listed.load(std::memory_order_acquire)) {
            waitFor(&folder, nullptr, [&] { return folder.listed.load(); });
        }
        if (folder.error) {
            std::rethrow_exception(folder.error);
        }
    }

    // The walking thread waits for the folder's listing or the file's result:
    // its job goes first, past the bounds. With no worker thread the walking
    // thread runs the jobs itself, the earliest in walk order, until it is done.
    template <typename Ready>
    void waitFor(Folder* folder, FileTask* file, Ready ready)
    {
        std::unique_lock lock(mutex_);
        neededFolder_ = folder;
        neededFile_ = file;
        if (threads_.empty()) {
            while (!ready()) {
                std::optional<Job> job = pickJob();
                if (!job) {
                    throw std::logic_error("the livery walk waits for a job that is not queued");
                }
                if (abandoned_) {
                    markUnrun(*job);
                    continue;
                }
                lock.unlock();
                runJob(std::move(*job));
                lock.lock();
            }
        } else {
            walkerWaiting_ = true;
            // Not started yet: a worker held back by the bounds takes it, or,
            // should it not be the earliest queued, the jobs before it.
            if (folder != nullptr ? !folder->picked : !file->picked) {
                jobReady_.notify_one();
            }
            jobDone_.wait(lock, ready);
            walkerWaiting_ = false;
        }
        neededFolder_ = nullptr;
        neededFile_ = nullptr;
    }

    // The walk is in the folder now: its entries are no longer ahead of it.
    void enter(const Folder& folder) { giveBack(entriesAhead_, folder.items.size(), lf_entriesAheadLimit); }

    // The walking thread takes back n of a bound; workers held back by it go
    // on once half of it is free again, so that they are not woken for every entry.
    void giveBack(std::atomic<std::size_t>& ahead, std::size_t n, std::size_t limit)
    {
        if (n == 0) {
            return;
        }
        const std::size_t before = ahead.fetch_sub(n);
        const std::size_t resume = limit / 2;
        if (before > resume && before - n <= resume) {
            { const std::lock_guard lock(mutex_); }  // a worker testing the bound is asleep once this is had
            jobReady_.notify_all();
        }
    }

    // The workers start no further job: a walk cut short throws its result away.
    void abandon()
    {
        {
            const std::lock_guard lock(mutex_);
            abandoned_ = true;
        }
        jobReady_.notify_all();
    }

    // Lists the folder and makes the items the walk needs; hands their jobs to the workers.
    void list(Folder& folder)
    {
        std::vector<std::pair<std::string, Item>> named;  // each kept entry with its name
        std::exception_ptr error;
        try {
            for (const fs::directory_entry& entry :
                 fs::directory_iterator(fs::path(folder.path), fs::directory_options::skip_permission_denied)) {
                Item item = examine(entry, folder);
                if (item.folder || item.file || !item.failure.empty()) {
                    named.emplace_back(entry.path().filename().native(), std::move(item));
                }
            }
        } catch (...) {
            error = std::current_exception();
            named.clear();
        }
        std::sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<Item> items;
        items.reserve(named.size());
        std::vector<FileTask*> files;
        std::vector<Folder*> folders;
        for (auto& [name, item] : named) {
            const WalkKey key = folder.key.below(items.size());
            if (item.folder) {
                item.folder->key = key;
                folders.push_back(item.folder.get());
            }
            if (item.file) {
                item.file->key = key;
                files.push_back(item.file.get());
            }
            items.push_back(std::move(item));
        }
        std::size_t wake = 0;  // the new jobs a worker may take now
        {
            const std::lock_guard lock(mutex_);
            entriesAhead_ += items.size();
            folder.items = std::move(items);
            folder.error = error;
            folder.listed.store(true, std::memory_order_release);
            for (FileTask* file : files) {
                fileJobs_.push(file);
            }
            for (Folder* f : folders) {
                folderJobs_.push(f);
            }
            wake = (filesAhead_.load() < filesAheadLimit_ ? files.size() : 0) +
                   (entriesAhead_.load() < lf_entriesAheadLimit ? folders.size() : 0);
        }
        // A worker per new job, no more: most folders bring one job, and waking
        // every worker for it only has them fight over the lock. A job held
        // back by the bounds wakes nobody.
        if (wake == 1) {
            jobReady_.notify_one();
        } else if (wake > 1) {
            jobReady_.notify_all();
        }
    }

    // A link back to a folder the walk is in: followed, it would repeat the
    // walk below it until the paths grow too long, doubling it with each
    // further such link. Links elsewhere are followed (packages are often linked in).
    static bool loopsBack(const Folder& listedIn, const std::string& realPath)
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
        std::string text;
        try {
            text = entry.path().string();
            std::error_code ignored;
            if (gf_walkMayDescend(text) && entry.is_directory(ignored)) {
                std::error_code unresolved;
                std::string realPath = lf_realPathOf(entry, listedIn.realPath, unresolved);
                if (unresolved || !loopsBack(listedIn, realPath)) {
                    item.folder = std::make_unique<Folder>();
                    item.folder->path = text;
                    item.folder->realPath = unresolved ? std::string() : std::move(realPath);
                    item.folder->parent = &listedIn;
                }
            }
            if (gf_isLiveryFileName(entry.path()) && entry.is_regular_file()) {
                item.file = std::make_unique<FileTask>();
                item.file->file = text;
                item.file->ivao = gf_isIvaoLiveryPath(text);
            }
        } catch (const std::exception& e) {
            item.failure = fmt::format("liveries search in {} aborted, cause: {}", text, e.what());
        }
        return item;
    }

    void read(FileTask& task)
    {
        // Handed over with the result, so that Fixes.txt keeps the walk order
        // also for a file refused or failed after its lines were made.
        FixLineCapture fixes;
        try {
            const fs::path file(task.file);
            task.result =
                task.ivao ? gf_searchIvaoLiveriesInFile(priority_, file) : gf_searchLiveriesinFile(priority_, file);
        } catch (...) {
            task.error = std::current_exception();
        }
        task.fixLines = fixes.take();
        // Without the lock: a worker takes it next, and then wakes the walking
        // thread if it waits (work()); the walking thread does its own reads.
        task.done.store(true, std::memory_order_release);
    }

    // Under the lock: a batch to free, the job the walking thread waits for, or
    // else the job earliest in walk order among those within their bounds: the
    // walking thread needs them in that order.
    std::optional<Job> pickJob()
    {
        if (!spentJobs_.empty()) {
            Job job;
            job.spent = std::move(spentJobs_.front());
            spentJobs_.pop_front();
            return job;
        }
        if (neededFolder_ != nullptr && !folderJobs_.empty()) {
            return popFolderJob();
        }
        if (neededFile_ != nullptr && !fileJobs_.empty()) {
            return popFileJob();
        }
        const bool file = !fileJobs_.empty() && filesAhead_.load() < filesAheadLimit_;
        const bool folder = !folderJobs_.empty() && entriesAhead_.load() < lf_entriesAheadLimit;
        if (file && (!folder || folderJobs_.top()->key > fileJobs_.top()->key)) {
            return popFileJob();
        }
        if (folder) {
            return popFolderJob();
        }
        return std::nullopt;
    }

    Job popFileJob()
    {
        Job job;
        job.file = fileJobs_.top();
        fileJobs_.pop();
        job.file->picked = true;
        ++filesAhead_;
        return job;
    }

    Job popFolderJob()
    {
        Job job;
        job.folder = folderJobs_.top();
        folderJobs_.pop();
        job.folder->picked = true;
        return job;
    }

    // Without the lock.
    void runJob(Job job)
    {
        if (job.spent.size() != 0) {
            return;  // freed here, outside the lock
        }
        if (gf_exitOrStopPending()) {
            // A walk cut short goes no further: its result is thrown away.
            const std::lock_guard lock(mutex_);
            markUnrun(job);
            return;
        }
        const WorkerSlot slot;
        if (job.folder != nullptr) {
            list(*job.folder);
        } else {
            read(*job.file);
        }
    }

    void work()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (closing_) {
                return;  // nobody waits for a job any more
            }
            if (abandoned_) {
                // Every queued job ends unrun.
                for (; !fileJobs_.empty(); fileJobs_.pop()) {
                    fileJobs_.top()->done = true;
                }
                for (; !folderJobs_.empty(); folderJobs_.pop()) {
                    folderJobs_.top()->listed = true;
                }
                jobDone_.notify_all();
                jobReady_.wait(lock, [this] { return closing_; });
                return;
            }
            std::optional<Job> job = pickJob();
            if (!job) {
                jobReady_.wait(lock);
                continue;
            }
            lock.unlock();
            runJob(std::move(*job));
            lock.lock();
            // Only the walking thread waits for jobs done.
            if (walkerWaiting_) {
                jobDone_.notify_one();
            }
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
    std::size_t filesAheadLimit_ = 1;
    std::deque<std::unique_ptr<FileTask>> pending_;  // reached, not yet taken: walking thread only
    Spent spent_;                                    // walking thread only
    bool stopped_ = false;                           // walking thread only

    std::mutex mutex_;
    std::condition_variable jobReady_;  // for the workers
    std::condition_variable jobDone_;   // for the walking thread
    std::priority_queue<FileTask*, std::vector<FileTask*>, LaterInWalk> fileJobs_;  // under mutex_
    std::priority_queue<Folder*, std::vector<Folder*>, LaterInWalk> folderJobs_;    // under mutex_
    std::deque<Spent> spentJobs_;                                                   // under mutex_
    // Raised under mutex_, lowered by the walking thread alone.
    std::atomic<std::size_t> entriesAhead_ = 0;  // kept by listings of folders the walk is not in yet
    std::atomic<std::size_t> filesAhead_ = 0;    // picked, not yet taken by the walk
    Folder* neededFolder_ = nullptr;             // the walking thread waits for it, under mutex_
    FileTask* neededFile_ = nullptr;             // under mutex_
    bool walkerWaiting_ = false;                 // under mutex_
    bool abandoned_ = false;                     // under mutex_
    bool closing_ = false;                       // under mutex_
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

void gf_setLiveryThreadStartHookForTest(LiveryThreadStartHook hook)
{
    g_threadStartHook = hook;
}
