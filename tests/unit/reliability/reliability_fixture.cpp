/*
 * Builds the databases, child processes and file system conditions that the reliability tests run
 * against. The database helpers work on whole byte strings: they make a full library, or derive
 * from given bytes what a removal or a listing should give. The process helpers pair a fork with a
 * wait that folds every ending into one number. The fault helpers change real folder modes, owners
 * and mounts; the read-only run undoes its changes after the operation, the RAM disk in its
 * destructor.
 */
#include "unit/reliability/reliability_fixture.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <filesystem>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include "library/database_bytes.h"
#include "library/lesson_deletion.h"
#include "library/lesson_record.h"
#include "library/lesson_table.h"
#include "support/unprivileged_run.h"
#include "unit/library/library_fixture.h"

namespace kelvo::test {

// The paths are joined as plain strings, so `root` must end with a slash.
LibraryFiles libraryFilesUnder(const std::string& root)
{
    return {root + "wd/wd.ddt", root + "wd/wc.ddt", root + "wd/we.ddt", root + "av/"};
}

std::string fullUnsortedDatabase(std::mt19937& random, std::vector<std::string>* codes)
{
    std::vector<SlotLesson> lessons;
    for (int n = 1; n <= lessonSlotCount; ++n) {
        // Levels A to Z with a number: all distinct, none beginning with the empty mark.
        const std::string code = std::string(1, static_cast<char>('A' + n % 26)) + "-" + std::to_string(n);
        // Slot 0 is a placeholder until the shuffle has settled the order. The codes run from B-1
        // over A-26 to L-999.
        lessons.push_back({0, code, "Lesson " + std::to_string(n) + " of the full library"});
    }
    std::shuffle(lessons.begin(), lessons.end(), random);
    // Numbered after the shuffle, so the lesson at index i sits in slot i + 1 and `codes` can be
    // read the same way.
    for (std::size_t i = 0; i < lessons.size(); ++i)
        lessons[i].slot = static_cast<int>(i) + 1;
    if (codes) {
        codes->clear();
        for (const SlotLesson& lesson : lessons)
            codes->push_back(lesson.code);
    }
    return fixtureDatabase(lessons);
}

std::string databaseWithoutSlot(const std::string& databaseBytes, int slot)
{
    SlotImage image(databaseBytes);
    LessonRecord record = image.record(slot);
    record.setCode(emptyMark);
    record.setDescription("");
    image.setRecord(slot, record);
    return packDatabase(image.bytes());
}

std::vector<std::string> expectedListEntries(const std::string& databaseBytes)
{
    const SlotImage image(databaseBytes);
    std::vector<std::string> entries;
    for (int slot = 1; slot <= lessonSlotCount; ++slot) {
        const LessonRecord record = image.record(slot);
        if (!isEmptyByFirstCharacter(trimCode(record.code())))
            entries.push_back(listEntryText(record));
    }
    return entries;
}

// A folder that cannot be opened gives an empty list instead of an exception. The names are sorted
// because a directory is read in no fixed order.
std::vector<std::string> temporaryFilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::string name = entry.path().filename().string();
        if (name.find(".tmp") != std::string::npos)
            names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The child leaves through _exit, so it neither runs the test program's exit handlers nor flushes
// output buffers copied from the parent. An exception in the body becomes status 98. Only the low
// 8 bits of the status reach the parent, so a body returning 256 would read as 0.
pid_t startChild(const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child == 0) {
        int status = 99;
        try {
            status = body();
        } catch (...) {
            status = 98;
        }
        ::_exit(status);
    }
    return child;
}

// Gives -1 when the fork or the wait failed. A child ended by SIGKILL (9) gives 137, the same as
// one that exits with 137.
int waitForChild(pid_t child)
{
    if (child < 0)
        return -1;
    int status = 0;
    // A signal handled by the parent can interrupt the wait, which then has to be started again.
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

namespace {

// The iterator leaves out the root itself, hence the separate first call. lchown changes a link
// and not what it points to.
void changeOwnerOfTree(const std::string& root, uid_t user, gid_t group)
{
    [[maybe_unused]] const int top = ::lchown(root.c_str(), user, group);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        [[maybe_unused]] const int inner = ::lchown(entry.path().c_str(), user, group);
}

}  // namespace

FileResult runWithReadOnlyFolderOfOwner(const std::string& root, const std::string& folder,
                                        const std::function<FileResult()>& operation)
{
    namespace fs = std::filesystem;
    const auto folderMode = fs::status(folder).permissions();
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    FileResult result;
    // Without root's rights the folder mode already binds this process, so no other user is
    // needed.
    if (::geteuid() != 0) {
        result = operation();
        fs::permissions(folder, folderMode);
        return result;
    }
    changeOwnerOfTree(root, unprivilegedId, unprivilegedId);
    result = runAsUnprivilegedUser(operation);
    // The tree goes back to user and group 0, whoever owned it before.
    changeOwnerOfTree(root, 0, 0);
    fs::permissions(folder, folderMode);
    return result;
}

// The mount hides what the folder held, so files the test needs on the disk must be written after
// it.
RamDisk::RamDisk(const std::string& folder, std::size_t bytes) : folder_(folder)
{
    const std::string options = "size=" + std::to_string(bytes);
    if (::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0)
        mounted_ = true;
    else
        reason_ = std::string("mount -t tmpfs: ") + std::strerror(errno);
}

RamDisk::~RamDisk()
{
    // An ordinary unmount fails while a file on the disk is still in use; the lazy one frees the
    // folder at once and finishes later.
    if (mounted_ && ::umount(folder_.c_str()) != 0)
        ::umount2(folder_.c_str(), MNT_DETACH);
}

// Counts the blocks open to unprivileged users. A failed query also gives 0.
std::size_t RamDisk::freeBytes() const
{
    struct statvfs disk {};
    if (::statvfs(folder_.c_str(), &disk) != 0)
        return 0;
    return static_cast<std::size_t>(disk.f_bavail) * disk.f_frsize;
}

bool RamDisk::fillLeaving(std::size_t leaveFree)
{
    const std::size_t free = freeBytes();
    if (free < leaveFree)
        return false;
    const std::string filler = folder_ + "/filler";
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // posix_fallocate reserves real space, which a sparse file would not. It rejects a length of
    // 0, so an exact fit skips it, and it returns its error instead of setting errno.
    const int error = free == leaveFree ? 0 : ::posix_fallocate(fd, 0, static_cast<off_t>(free - leaveFree));
    ::close(fd);
    return error == 0;
}

}  // namespace kelvo::test
