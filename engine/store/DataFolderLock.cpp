#include "engine/store/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace engine {

namespace {

std::string OsErrorText(int error) { return std::system_category().message(error); }

// Whether a new file can be made in `folder` (the stores replace their files
// through new ones); the permission bits alone do not say so for every user
// or file system.
bool CanMakeFiles(const std::filesystem::path& folder, std::string& problem) {
    std::string probe = (folder / ".write-check-XXXXXX").string();
    const int fd = mkstemp(probe.data());
    if (fd < 0) {
        problem = "no file can be written in it: " + OsErrorText(errno);
        return false;
    }
    close(fd);
    unlink(probe.c_str());
    return true;
}

}  // namespace

std::unique_ptr<DataFolderLock> DataFolderLock::Take(const std::filesystem::path& folder, Outcome& outcome,
                                                     std::string& problem) {
    outcome = Outcome::Unusable;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        problem = "it cannot be created: " + ec.message();
        return nullptr;
    }
    if (!std::filesystem::is_directory(folder, ec)) {
        problem = "it is not a folder";
        return nullptr;
    }
    if (!CanMakeFiles(folder, problem)) return nullptr;
    const std::filesystem::path file = folder / kFileName;
    // O_NOFOLLOW: a link planted in place of the lock file is not followed.
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
    if (fd < 0) {
        problem = "its lock file " + file.string() + " cannot be opened: " + OsErrorText(errno);
        return nullptr;
    }
    // A lock on the open file, not on the name: released when this process
    // ends however it ends, and never inherited past exec (O_CLOEXEC).
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EINTR) continue;
        close(fd);
        if (error == EWOULDBLOCK) {
            outcome = Outcome::HeldByAnother;
            return nullptr;
        }
        problem = "its lock file " + file.string() + " cannot be locked: " + OsErrorText(error);
        return nullptr;
    }
    outcome = Outcome::Held;
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(folder, fd));
}

DataFolderLock::~DataFolderLock() {
    if (_fd >= 0) close(_fd);
}

}  // namespace engine
