/*
 * Maps a guard name to a lock file and tries to lock it exclusively without waiting. Failed system
 * calls become result states, and the kernel drops the lock when the process ends, so a leftover
 * file does not block the next start.
 */
#include "platform/os/single_instance.h"

#include "platform/os/known_folders.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace os {

namespace {

InstanceGuardResult lf_unusable(std::filesystem::path lockFile, int error)
{
    return {InstanceGuard::unusable, std::move(lockFile), std::strerror(error)};
}

}  // namespace

InstanceGuardResult acquireSingleInstance(std::string_view name)
{
    std::string fileName;
    // "My App" for user 1000 becomes "My_App-1000.lock"; replacing separators such as '/' keeps
    // the name a single path component.
    for (const char c : name) {
        fileName += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    fileName += "-" + std::to_string(getuid()) + ".lock";
    auto path = runtimeFolderPath() / fileName;
    int fd = -1;
    do {
        // O_CLOEXEC keeps programs started from this process from inheriting the descriptor and
        // prolonging the lock.
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return lf_unusable(std::move(path), errno);
    }
    int locked = -1;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        // Saved first because close may overwrite errno.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            return {InstanceGuard::heldElsewhere, std::move(path), {}};
        }
        return lf_unusable(std::move(path), error);
    }
    // The descriptor stays open: the lock lives as long as the process.
    return {InstanceGuard::acquired, std::move(path), {}};
}

}  // namespace os
