#include "library/library_lock.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace kelvo {

namespace {

// The locks this process holds: the open lock file and how many holders
// share it. flock belongs to the open file, so a second open in the same
// process would wait for the first; the count makes the lock re-entrant.
struct HeldLock {
    int fd = -1;
    int holders = 0;
};
std::mutex heldMutex;
std::map<std::string, HeldLock>& heldLocks()
{
    static std::map<std::string, HeldLock> locks;
    return locks;
}

std::string folderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

std::string libraryLockFile(const std::string& databasePath) { return folderOf(databasePath) + "wd.lock"; }

LibraryLock::LibraryLock(const std::string& databasePath, int waitMs) : path_(libraryLockFile(databasePath))
{
    std::lock_guard guard(heldMutex);
    HeldLock& held = heldLocks()[path_];
    if (held.holders > 0) {
        ++held.holders;
        held_ = true;
        return;
    }
    const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        result_ = FileResult::failure("Cannot open the lock file " + path_ + ": " + std::strerror(errno));
        heldLocks().erase(path_);
        return;
    }
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        if (err != EWOULDBLOCK && err != EINTR) {
            ::close(fd);
            heldLocks().erase(path_);
            result_ = FileResult::failure("Cannot lock " + path_ + ": " + std::strerror(err));
            return;
        }
        if (Clock::now() >= deadline) {
            ::close(fd);
            heldLocks().erase(path_);
            result_ = FileResult::failure("Cannot lock " + path_ + ": another program kept changing the lessons for " +
                                          std::to_string(waitMs / 1000) + " seconds; nothing was changed");
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    held.fd = fd;
    held.holders = 1;
    held_ = true;
}

LibraryLock::~LibraryLock()
{
    if (!held_)
        return;
    std::lock_guard guard(heldMutex);
    auto found = heldLocks().find(path_);
    if (found == heldLocks().end())
        return;
    if (--found->second.holders == 0) {
        ::flock(found->second.fd, LOCK_UN);
        ::close(found->second.fd);
        heldLocks().erase(found);
    }
}

}  // namespace kelvo
