#pragma once
// Helpers for the crash and fault tests: a full 999-lesson database in
// unsorted order, the bytes the rewrites should leave, child processes, and
// a small RAM disk that can be filled up.
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "library/library_files.h"
#include "platform/atomic_file.h"

namespace kelvo::test {

// The library files under an install root ("<root>wd/wd.ddt", ...).
LibraryFiles libraryFilesUnder(const std::string& root);

// A database whose 999 slots all hold a lesson, in an order drawn from the
// generator (so a sort moves nearly every record), with the fixture's blank
// records and state record behind them. `codes` receives the code of each slot.
std::string fullUnsortedDatabase(std::mt19937& random, std::vector<std::string>* codes = nullptr);

// The bytes removeLessonRecord leaves for the lesson in `slot`: the slot
// emptied, then packed.
std::string databaseWithoutSlot(const std::string& databaseBytes, int slot);

// The list entries the lesson window builds from a database (one per slot
// holding a lesson, in slot order).
std::vector<std::string> expectedListEntries(const std::string& databaseBytes);

// Names in a folder that are temporary files of the atomic replace ("*.tmp*").
std::vector<std::string> temporaryFilesIn(const std::string& folder);

// Runs `body` in a forked child and returns its pid; the child ends with the
// body's return value as exit status and never returns into the test.
pid_t startChild(const std::function<int()>& body);
// Waits for a child; its exit status, or 128 + the signal that ended it.
int waitForChild(pid_t child);
inline int runInChild(const std::function<int()>& body) { return waitForChild(startChild(body)); }

// Runs `operation` as the owner of the install tree who may not create or
// remove files in `folder` (its mode r-x): the files already in it stay
// writable, as on a folder a user made read-only. Tests run as root, which
// ignores folder modes, so then the tree is handed to an unprivileged user
// and the operation runs in a child under that user; ownership and modes are
// restored afterwards.
FileResult runWithReadOnlyFolderOfOwner(const std::string& root, const std::string& folder,
                                        const std::function<FileResult()>& operation);

// A tmpfs mounted over a folder for the life of the object (needs the
// privilege to mount; `mounted()` says whether it worked and `reason()` why
// not).
class RamDisk {
public:
    RamDisk(const std::string& folder, std::size_t bytes);
    ~RamDisk();
    RamDisk(const RamDisk&) = delete;
    RamDisk& operator=(const RamDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& reason() const { return reason_; }
    // Takes up all free space but `leaveFree` bytes with a filler file at the
    // top of the disk; returns false when the space could not be taken.
    bool fillLeaving(std::size_t leaveFree);
    std::size_t freeBytes() const;

private:
    std::string folder_;
    bool mounted_ = false;
    std::string reason_;
};

}  // namespace kelvo::test
