#include "platform/os/single_instance.h"

#include "platform/os/known_folders.h"

#include <cctype>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace os {

bool acquireSingleInstance(std::string_view name)
{
    std::string fileName;
    for (const char c : name) {
        fileName += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    fileName += "-" + std::to_string(getuid()) + ".lock";
    const auto path = runtimeFolderPath() / fileName;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    // The descriptor stays open: the lock lives as long as the process.
    return true;
}

}  // namespace os
