#include "foundation/files/file_replace.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

namespace fs = std::filesystem;

namespace {

std::atomic<std::int64_t> lf_failAfterBytes{-1};
std::atomic<std::uint64_t> lf_tempSerial{0};
std::atomic<std::int64_t> lf_namePid{-1};

// Names tried for a temporary file before a save gives up.
constexpr int tempNameAttempts = 100;
// Temporary files written before this moment are no writer's of this process.
const std::filesystem::file_time_type lf_processStart = std::filesystem::file_time_type::clock::now();
std::mutex lf_sweptMutex;
std::set<std::filesystem::path> lf_sweptFolders;  // under lf_sweptMutex

std::string lf_errnoText(const char* step, int code)
{
    return fmt::format("{}: {}", step, std::strerror(code));
}

// Writes all bytes, honouring the test seam; 0 or the errno of the failure.
int lf_writeAll(int fd, std::string_view content)
{
    while (!content.empty()) {
        std::size_t chunk = content.size();
        const std::int64_t budget = lf_failAfterBytes.load();
        if (budget >= 0) {
            if (budget == 0) {
                return ENOSPC;
            }
            chunk = std::min<std::size_t>(chunk, static_cast<std::size_t>(budget));
        }
        const ssize_t written = ::write(fd, content.data(), chunk);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (budget >= 0) {
            lf_failAfterBytes.fetch_sub(written);
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

bool lf_fail(std::string* error, std::string text)
{
    if (error != nullptr) {
        *error = std::move(text);
    }
    return false;
}

// A device, pipe or socket cannot be renamed over (and as root the rename
// would replace the device node itself): it is written where it is.
bool lf_isSpecialFile(const struct stat& st)
{
    return S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode);
}

bool lf_writeInPlace(const fs::path& path, std::string_view content, std::string* error)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) {
        return lf_fail(error, lf_errnoText("open", errno));
    }
    int code = lf_writeAll(fd, content);
    const char* step = "write";
    if (::close(fd) != 0 && code == 0) {
        code = errno;
        step = "close";
    }
    return code == 0 || lf_fail(error, lf_errnoText(step, code));
}

// The folder's entry of the rename on disk as well; a failure here loses
// nothing that is not lost anyway, so it is not reported.
void lf_syncFolder(const fs::path& file)
{
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool lf_allDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// "<file>.tmp<pid>-<serial>": the name of a temporary file of this helper.
bool lf_isTempName(std::string_view name)
{
    const std::size_t at = name.rfind(".tmp");
    if (at == std::string_view::npos || at == 0) {
        return false;
    }
    const std::string_view rest = name.substr(at + 4);
    const std::size_t dash = rest.find('-');
    return dash != std::string_view::npos && lf_allDigits(rest.substr(0, dash)) && lf_allDigits(rest.substr(dash + 1));
}

// Removes, once per folder and process, the temporary files that a process
// ended before their rename. One written since this process started may be a
// writer's at work and stays. What cannot be listed or removed is left.
void lf_sweepLeftovers(const fs::path& file)
{
    std::error_code ec;
    const fs::path folder = fs::absolute(file.has_parent_path() ? file.parent_path() : fs::path("."), ec);
    if (ec) {
        return;
    }
    {
        const std::lock_guard lock(lf_sweptMutex);
        if (!lf_sweptFolders.insert(folder).second) {
            return;
        }
    }
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code entry;
        if (lf_isTempName(it->path().filename().native()) && it->is_regular_file(entry) &&
            it->last_write_time(entry) < lf_processStart && !entry) {
            fs::remove(it->path(), entry);
        }
    }
}

// Opens a new temporary file beside path under a name not taken; -1 with errno set on failure.
int lf_openTemp(const fs::path& path, fs::path& temp)
{
    const std::int64_t pid = lf_namePid.load() >= 0 ? lf_namePid.load() : static_cast<std::int64_t>(::getpid());
    int fd = -1;
    for (int attempt = 0; attempt < tempNameAttempts && fd < 0; ++attempt) {
        temp = path;
        temp += fmt::format(".tmp{}-{}", pid, lf_tempSerial.fetch_add(1));
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    return fd;
}

}  // namespace

bool gf_replaceFile(const fs::path& given, std::string_view content, std::string* error, ReplaceSync sync)
{
    // A link is kept: the file it points to is the one replaced.
    fs::path path = given;
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(given, ec))) {
        const fs::path target = fs::canonical(given, ec);
        if (!ec) {
            path = target;
        }
    }
    struct stat old {};
    const bool exists = ::stat(path.c_str(), &old) == 0;
    if (exists && lf_isSpecialFile(old)) {
        return lf_writeInPlace(path, content, error);
    }

    // The temporary file lies beside the target so the rename never crosses a file system.
    lf_sweepLeftovers(path);
    fs::path temp;
    const int fd = lf_openTemp(path, temp);
    if (fd < 0) {
        return lf_fail(error, lf_errnoText("open", errno));
    }
    int code = 0;
    const char* step = "chmod";
    // The new file keeps the old one's access rights (a licence file readable by its owner only stays so).
    if (exists && S_ISREG(old.st_mode) && ::fchmod(fd, old.st_mode & 07777) != 0) {
        code = errno;
    }
    if (code == 0) {
        code = lf_writeAll(fd, content);
        step = "write";
    }
    const bool durable = sync == ReplaceSync::durable;
    if (code == 0 && durable && ::fsync(fd) != 0) {
        code = errno;
        step = "fsync";
    }
    if (::close(fd) != 0 && code == 0) {
        code = errno;
        step = "close";
    }
    if (code == 0 && ::rename(temp.c_str(), path.c_str()) != 0) {
        code = errno;
        step = "rename";
    }
    if (code != 0) {
        ::unlink(temp.c_str());
        return lf_fail(error, lf_errnoText(step, code));
    }
    if (durable) {
        lf_syncFolder(path);
    }
    return true;
}

bool gf_replaceFileFrom(const fs::path& path, const std::function<void(std::ostream&)>& writer, std::string* error)
{
    std::ostringstream out;
    writer(out);
    if (!out) {
        return lf_fail(error, "the content could not be produced");
    }
    return gf_replaceFile(path, out.view(), error);
}

void gf_failFileWritesAfterForTest(std::int64_t bytes)
{
    lf_failAfterBytes.store(bytes);
}

void gf_setTempNameForTest(std::int64_t pid, std::uint64_t nextSerial)
{
    lf_namePid.store(pid);
    lf_tempSerial.store(nextSerial);
}
