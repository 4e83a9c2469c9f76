/*
 * Builds complete databases in memory and runs file operations against a folder that cannot be
 * written. fixtureDatabase lays down 999 filler slots, overwrites the requested lessons, pads with
 * blank records and ends with the state record; recordAt reads one record back from such bytes.
 * The order matters, because each record's position follows only from what was appended before it.
 */
#include "library_fixture.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "support/unprivileged_run.h"

namespace kelvo::test {

LessonRecord fixtureSlot(int slot)
{
    LessonRecord record;
    record.setCode(emptyMark);
    // Cycles through the letters: slot 1 gets b, slot 25 z and slot 26 a, so neighbouring slots
    // always differ.
    record.setSpare(std::string(1, static_cast<char>('a' + slot % 26)));
    record.setStartFlag("f" + std::to_string(slot));
    // The remainder keeps the number to three digits, so that with the p it fits the four-byte
    // field uncut.
    record.setListPos("p" + std::to_string(slot % 1000));
    record.setDescription("old description " + std::to_string(slot));
    return record;
}

std::string fixtureDatabase(const std::vector<SlotLesson>& lessons)
{
    std::string bytes;
    for (int slot = 1; slot <= lessonSlotCount; ++slot)
        bytes += fixtureSlot(slot).bytes();
    for (const SlotLesson& lesson : lessons) {
        // Starts from the filler already there, so the lesson keeps its slot's own spare, start
        // flag and list position.
        LessonRecord record = recordAt(bytes, lesson.slot);
        record.setCode(lesson.code);
        record.setDescription(lesson.description);
        // Old and new record have the same length, so no later slot moves. Slots must lie between
        // 1 and 999.
        bytes.replace(static_cast<std::size_t>(lesson.slot - 1) * LessonRecord::length, LessonRecord::length,
                      record.bytes());
    }
    // 9999 - 999 - 1 = 8999 blank records, which puts the state record exactly at number 9999.
    bytes.append(static_cast<std::size_t>(stateRecordNumber - lessonSlotCount - 1) * LessonRecord::length, ' ');
    LessonRecord state;
    state.setCode("state code");
    state.setSpare("S");
    state.setStartFlag("1");
    state.setListPos("3");
    state.setDescription("state description");
    bytes += state.bytes();
    return bytes;
}

LessonRecord recordAt(const std::string& databaseBytes, int slot)
{
    const std::size_t at = static_cast<std::size_t>(slot - 1) * LessonRecord::length;
    // A slot behind the end gives a blank record; without this check substr would throw for a
    // start beyond the end.
    if (at >= databaseBytes.size())
        return {};
    return LessonRecord::fromBytes(std::string_view(databaseBytes).substr(at, LessonRecord::length));
}

FileResult runWithReadOnlyFolder(const std::string& root, const std::string& folder,
                                 const std::function<FileResult()>& operation)
{
    namespace fs = std::filesystem;
    // Both modes are saved before the first change, since the root's mode may be widened below as
    // well.
    const auto folderMode = fs::status(folder).permissions();
    const auto rootMode = fs::status(root).permissions();
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    FileResult result;
    if (::geteuid() != 0) {
        result = operation();
    } else {
        // Let the unprivileged user reach and read the tree, but still not write into `folder`.
        fs::permissions(root, rootMode | fs::perms::others_read | fs::perms::others_exec);
        // The bits are only added, never replaced, so the folder made read-only above does not
        // become writable again.
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (entry.is_directory())
                fs::permissions(entry.path(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
            else
                fs::permissions(entry.path(), fs::perms::others_read, fs::perm_options::add);
        }
        result = runAsUnprivilegedUser(operation);
        fs::permissions(root, rootMode);
    }
    fs::permissions(folder, folderMode);
    return result;
}

}  // namespace kelvo::test
