#pragma once
// One writer of wd.ddt at a time: every read-modify-write of the database
// (sort, deletion, list-position save, adding and importing lessons) holds an
// exclusive advisory lock (flock) on wd/wd.lock for its whole step, so two
// writers, windows or commands, never lose each other's change. The lock
// file lives only while a writer holds it: the holder removes it as it lets
// go, and a writer that finds it has locked a removed file tries again.
//
// The lock is re-entrant within one process: a step that already holds it
// (the command's remove holds it across deletion, pack and sort) takes it
// again for nothing. A writer that cannot get it within the wait gets an
// error naming the lock file and changes nothing.
#include <string>

#include "library/library_files.h"
#include "platform/atomic_file.h"

namespace kelvo {

// How long a writer waits for another one to finish.
constexpr int libraryLockWaitMs = 5000;

// wd/wd.lock beside the given database file.
std::string libraryLockFile(const std::string& databasePath);

class LibraryLock {
public:
    // Waits up to waitMs for the lock of the library whose database is databasePath.
    explicit LibraryLock(const std::string& databasePath, int waitMs = libraryLockWaitMs);
    explicit LibraryLock(const LibraryFiles& files, int waitMs = libraryLockWaitMs)
        : LibraryLock(files.database, waitMs) {}
    ~LibraryLock();
    LibraryLock(const LibraryLock&) = delete;
    LibraryLock& operator=(const LibraryLock&) = delete;

    bool held() const { return held_; }
    // A failure when another writer held the lock for the whole wait: the
    // step must change nothing. A lock file that cannot be made at all (no
    // wd/, a read-only wd/) is no failure: the step runs unlocked and meets
    // the same reason at its own writes.
    const FileResult& result() const { return result_; }

private:
    std::string path_;
    bool held_ = false;
    FileResult result_;
};

}  // namespace kelvo
