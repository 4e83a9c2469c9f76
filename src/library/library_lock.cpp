#include "library/library_lock.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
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
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    int fd = -1;
    for (;;) {
        fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) {
            // No lock file can be made where no file can be made: the step
            // goes on unlocked and meets the same reason at its own writes.
            heldLocks().erase(path_);
            return;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // The holder before removed the file as it let go: a lock on the
            // removed file guards nothing, so take the one now in its place.
            struct stat opened {}, named {};
            if (::fstat(fd, &opened) == 0 && ::stat(path_.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
                opened.st_ino == named.st_ino)
                break;
            ::close(fd);
            continue;
        }
        const int err = errno;
        ::close(fd);
        if (err != EWOULDBLOCK && err != EINTR) {
            heldLocks().erase(path_);
            result_ = FileResult::failure("Cannot lock " + path_ + ": " + std::strerror(err));
            return;
        }
        if (Clock::now() >= deadline) {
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
        // The file goes while still locked, so the library keeps no trace of
        // its writers; the next writer makes it anew.
        ::unlink(path_.c_str());
        ::flock(found->second.fd, LOCK_UN);
        ::close(found->second.fd);
        heldLocks().erase(found);
    }
}

}  // namespace kelvo
