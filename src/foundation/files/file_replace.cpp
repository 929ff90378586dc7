#include "foundation/files/file_replace.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <unistd.h>

#include <fmt/format.h>

namespace {

std::atomic<std::int64_t> lf_failAfterBytes{-1};
std::atomic<std::uint64_t> lf_tempSerial{0};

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

}  // namespace

bool gf_replaceFile(const std::filesystem::path& path, std::string_view content, std::string* error)
{
    // The temporary file lies beside the target so the rename never crosses a file system.
    std::filesystem::path temp = path;
    temp += fmt::format(".tmp{}-{}", static_cast<long>(::getpid()), lf_tempSerial.fetch_add(1));
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        return lf_fail(error, lf_errnoText("open", errno));
    }
    int code = lf_writeAll(fd, content);
    const char* step = "write";
    if (code == 0 && ::fsync(fd) != 0) {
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
    return true;
}

bool gf_replaceFileFrom(const std::filesystem::path& path, const std::function<void(std::ostream&)>& writer,
                        std::string* error)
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
