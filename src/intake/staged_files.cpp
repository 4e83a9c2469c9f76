/*
 * Brings a new lesson's files into the library in two stages. The copy and write functions fill
 * files under temporary names and flush them, and commitLesson later renames those into place
 * while it changes the database. The commit works through a callback that rewriteDatabase calls
 * with the database's bytes: the callback checks the code, picks the slot, moves the files and
 * returns the new bytes. Staging must therefore be finished before the commit, and a caller that
 * gives up in between has discardStaged to clear the temporaries.
 */
#include "intake/staged_files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "intake/lesson_rules.h"
#include "library/database_bytes.h"
#include "library/lesson_record.h"
#include "library/database_rewrite.h"
#include "library/lesson_deletion.h"
#include "library/lesson_table.h"

namespace kelvo {

namespace {

std::string systemReason(int err) { return std::strerror(err); }

// A rename changes the folder's entries, not the file's data, so flushing the file alone would not
// make its new name last through a power cut. This is best effort: a folder that does not open or
// flush is passed over silently.
void syncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Keeps the slash: "av/B-12.mpg" gives "av/", and a bare name gives "./", so the result can be
// opened as a folder either way.
std::string folderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

}  // namespace

// The default result counts as done and doubles as the loop's condition: a failure or cancel
// replaces it, the later steps are skipped, and the shared ending closes both descriptors and
// unlinks the temporary.
IntakeResult copyToTemporary(const std::string& source, const std::string& temporary, const CopyProgress& progress)
{
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return IntakeResult::refused("Cannot read " + source + ": " + systemReason(errno));
    struct stat status {};
    // Opening a folder for reading succeeds, so the type has to be checked here. Asking the
    // descriptor rather than the path makes sure the file checked is the one copied.
    if (::fstat(in, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(in);
        return IntakeResult::refused("Cannot read " + source + ": not a regular file");
    }
    // O_EXCL makes an existing name an error, so the unlink at the end can only hit a file this
    // call created.
    const int out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) {
        // Saved before close, which may overwrite errno.
        const int err = errno;
        ::close(in);
        return IntakeResult::refused("Cannot create " + temporary + ": " + systemReason(err));
    }
    // The size when the copy starts, used for progress only. The loop runs to the end of the file,
    // so a source that grows meanwhile can report more copied than total.
    const auto total = static_cast<std::uint64_t>(status.st_size);
    std::uint64_t copied = 0;
    IntakeResult result;
    auto fail = [&](std::string what, int err) {
        result = IntakeResult::refused(std::move(what) + ": " + systemReason(err));
    };
    // The kernel copies without a trip through this process where it can;
    // a file system that cannot falls back to reading and writing.
    constexpr std::size_t chunk = 8u << 20;
    bool kernelCopy = true;
    std::vector<char> buffer;
    if (progress && !progress(0, total))
        result = {IntakeOutcome::Cancelled, "The add was cancelled", 0};
    while (result.done()) {
        ssize_t n = -1;
        if (kernelCopy) {
            // Null offsets make the call use and advance both descriptors' own positions, so a
            // later switch to read and write goes on exactly where the kernel stopped.
            n = ::copy_file_range(in, nullptr, out, nullptr, chunk, 0);
            if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
                kernelCopy = false;
                continue;
            }
            // An interrupted call leaves n at -1, which passes both tests below and simply goes
            // round again.
            if (n < 0 && errno != EINTR) {
                fail("Cannot copy " + source + " to " + temporary, errno);
                break;
            }
        } else {
            if (buffer.empty())
                buffer.resize(1u << 20);
            const ssize_t got = ::read(in, buffer.data(), buffer.size());
            if (got < 0 && errno != EINTR) {
                fail("Cannot read " + source, errno);
                break;
            }
            n = got;
            // write may take fewer bytes than offered. With 1048576 read and 400000 accepted, the
            // next call offers the remaining 648576 from offset 400000.
            for (ssize_t written = 0; got > 0 && written < got;) {
                const ssize_t w = ::write(out, buffer.data() + written, static_cast<std::size_t>(got - written));
                if (w < 0 && errno != EINTR) {
                    fail("Cannot write " + temporary, errno);
                    break;
                }
                written += w > 0 ? w : 0;
            }
            // The break after a failed write leaves only the inner loop; this one ends the copy.
            if (!result.done())
                break;
        }
        if (n == 0)
            break;
        if (n > 0) {
            copied += static_cast<std::uint64_t>(n);
            if (progress && !progress(copied, total))
                result = {IntakeOutcome::Cancelled, "The add was cancelled", 0};
        }
    }
    // Flushed before the rename that commitLesson does, so a file's final name does not appear
    // ahead of its contents.
    if (result.done() && ::fsync(out) != 0)
        fail("Cannot flush " + temporary, errno);
    // close can report a write error that surfaced late. An earlier failure keeps its own reason.
    if (::close(out) != 0 && result.done())
        fail("Cannot write " + temporary, errno);
    ::close(in);
    if (!result.done())
        ::unlink(temporary.c_str());
    return result;
}

// err holds the first failure and the later steps respect it, so the reason given is the original
// one. Empty bytes skip the loop and leave an empty file.
IntakeResult writeTemporary(const std::string& temporary, std::string_view bytes)
{
    const int out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0)
        return IntakeResult::refused("Cannot create " + temporary + ": " + systemReason(errno));
    std::size_t done = 0;
    int err = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(out, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (!err && ::fsync(out) != 0)
        err = errno;
    if (::close(out) != 0 && !err)
        err = errno;
    if (err) {
        ::unlink(temporary.c_str());
        return IntakeResult::refused("Cannot write " + temporary + ": " + systemReason(err));
    }
    return {};
}

// Results are ignored on purpose of the callers: a temporary already renamed is no longer there,
// and its failed unlink does no harm.
void discardStaged(const std::vector<StagedFile>& staged)
{
    for (const StagedFile& file : staged)
        ::unlink(file.temporary.c_str());
}

DatabaseRead readDatabaseForIntake(const LibraryFiles& files) { return readDatabaseOrEmpty(files.database); }

int slotForNewLesson(const std::string& databaseBytes) { return lessonTableOf(databaseBytes).slotForNewLesson(); }

namespace {

// The database's bytes with the new lesson's record in its slot: the slot's
// spare, startFlag and listPos kept, a file too short for it filled up with blanks.
std::string withRecord(std::string bytes, int slot, const std::string& code, const std::string& description)
{
    // Slots count from 1, so slot 3 starts after two records. Slot 0 would wrap round to a huge
    // offset; commitLesson refuses it before calling.
    const std::size_t at = static_cast<std::size_t>(slot - 1) * LessonRecord::length;
    LessonRecord record;
    if (bytes.size() >= at + LessonRecord::length)
        record = LessonRecord::fromBytes(std::string_view(bytes).substr(at, LessonRecord::length));
    else
        bytes.resize(at + LessonRecord::length, ' ');
    record.setCode(code);
    record.setDescription(description);
    bytes.replace(at, LessonRecord::length, record.bytes());
    return bytes;
}

}  // namespace

IntakeResult commitLesson(const NewLessonCode& code, const std::string& description,
                          const std::vector<StagedFile>& staged, const LibraryFiles& files)
{
    // Both are filled inside the callback and read after the rewrite returns: slot for the result,
    // placed for undoing the renames.
    int slot = 0;
    std::vector<std::string> placed;
    const auto place = [&](const std::string& bytes) -> DatabaseChange {
        // Another writer may have added lessons since the checks.
        if (std::string taken = takenCodeRefusal(code.text, lessonCodesOf(bytes)); !taken.empty())
            return {FileResult::failure(taken), std::nullopt};
        // Picked from the bytes just handed in, not from an earlier read, since another writer may
        // have taken the slot found then.
        slot = slotForNewLesson(bytes);
        if (slot == 0)
            return {FileResult::failure(fullLibraryReason), std::nullopt};
        // No lesson has the code: any file of it in av/ is what a killed add left.
        deleteLeftoverLessonFiles(code.bytes, files);
        // Must follow the removal of leftovers, which would otherwise delete the files just
        // renamed. A failure part way leaves the earlier targets in placed for the clean-up below.
        for (const StagedFile& file : staged) {
            if (::rename(file.temporary.c_str(), file.target.c_str()) != 0)
                return {FileResult::failure("Cannot rename " + file.temporary + " to " + file.target + ": " +
                                            systemReason(errno)),
                        std::nullopt};
            placed.push_back(file.target);
        }
        // Only the first target's folder is flushed, so the staged files must share one folder. It
        // happens before the record is returned for writing, so the names reach the disk ahead of
        // the record that relies on them.
        if (!staged.empty())
            syncFolder(folderOf(staged.front().target));
        return {{}, withRecord(bytes, slot, code.bytes, description)};
    };
    // The rewrite can still fail after the callback has renamed everything, so the targets are
    // removed as well as the temporaries.
    if (const FileResult written = rewriteDatabase(files, place, {.missingReadsEmpty = true}); !written) {
        for (const std::string& target : placed)
            ::unlink(target.c_str());
        discardStaged(staged);
        return IntakeResult::refused(written.error);
    }
    IntakeResult done;
    done.slot = slot;
    return done;
}

}  // namespace kelvo
