/*
 * Removes a lesson from disk in two independent halves: its media files, listed by
 * lessonMediaFiles and removed one by one, and its database record. The record steps run either
 * separately, as a search, an in-place emptying and a pack, or together in removeLessonRecord.
 * Both ways share the pure byte functions withSlotEmptied and packDatabase and write through
 * rewriteDatabase. The combined form searches inside the rewrite's callback, so the slot it finds
 * and the bytes it changes come from one read.
 */
#include "library/lesson_deletion.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "library/database_bytes.h"
#include "library/lesson_record.h"
#include "library/database_rewrite.h"
#include "library/record_file.h"

namespace kelvo {

namespace fs = std::filesystem;

namespace {

// A slot matches a lesson by its code field with the trailing blanks removed.
std::string_view codeWithoutTrailingBlanks(std::string_view codeField)
{
    const auto end = codeField.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : codeField.substr(0, end + 1);
}

}  // namespace

bool isProtectedLesson(std::string_view trimmedCode) { return trimmedCode == protectedLessonCode; }

namespace {

MediaDeletion deleteFiles(const std::vector<std::string>& paths)
{
    MediaDeletion deletion;
    for (const std::string& path : paths) {
        std::error_code error;
        // remove gives false without an error when the file is already gone; such a path counts
        // neither as deleted nor as failed.
        if (fs::remove(path, error) && !error) {
            deletion.deleted.push_back(path);
        } else if (error && deletion.result) {
            // Later failures do not replace the first one, and the loop goes on to the remaining
            // files.
            deletion.result = FileResult::failure("Cannot delete " + path + ": " + error.message());
        }
    }
    return deletion;
}

}  // namespace

MediaDeletion deleteLessonMediaFiles(std::string_view trimmedCode, const LibraryFiles& files)
{
    return deleteFiles(lessonMediaFiles(trimmedCode, files));
}

MediaDeletion deleteLeftoverLessonFiles(std::string_view trimmedCode, const LibraryFiles& files)
{
    std::vector<std::string> leftovers = lessonMediaFiles(trimmedCode, files);
    std::erase_if(leftovers, [&](const std::string& path) {
        return isTemporaryName(std::string_view(path).substr(files.mediaFolder.size()));
    });
    return deleteFiles(leftovers);
}

SlotSearch findLessonSlot(std::string_view trimmedCode, const LibraryFiles& files)
{
    SlotSearch search;
    RecordFile database;
    search.result = database.open(files.database);
    if (!search.result)
        return search;
    const int slotsInFile = std::min(database.recordCount(), lessonSlotCount);
    const std::vector<LessonRecord> records = database.readRange(1, slotsInFile);
    for (int slot = 1; slot <= slotsInFile; ++slot) {
        // Leading blanks count: a field that starts with a blank before A-1 does not match A-1.
        if (codeWithoutTrailingBlanks(records[static_cast<std::size_t>(slot - 1)].code()) == trimmedCode) {
            search.slot = slot;
            break;
        }
    }
    return search;
}

namespace {

LessonRecord emptied(LessonRecord record)
{
    record.setCode(emptyMark);
    record.setDescription("");
    return record;
}

// The database's bytes with one slot emptied in its place; a file too short
// to hold the slot is filled up with blanks to its end.
std::string withSlotEmptied(std::string bytes, int slot)
{
    // Slot 3 starts at byte 202 and needs 303 bytes; a file of 250 bytes keeps its partial record
    // and gains 53 blanks.
    const std::size_t at = static_cast<std::size_t>(slot - 1) * LessonRecord::length;
    if (bytes.size() < at + LessonRecord::length)
        bytes.resize(at + LessonRecord::length, ' ');
    const LessonRecord record = LessonRecord::fromBytes(std::string_view(bytes).substr(at, LessonRecord::length));
    bytes.replace(at, LessonRecord::length, emptied(record).bytes());
    return bytes;
}

}  // namespace

FileResult emptyLessonSlot(int slot, const LibraryFiles& files)
{
    // Slot 0, the search's answer for no match, must stop here: slot - 1 would become a huge
    // unsigned offset.
    if (slot < 1 || slot > lessonSlotCount)
        return FileResult::failure("Cannot empty slot " + std::to_string(slot) + " of " + files.database +
                                   ": no such lesson slot");
    return rewriteDatabase(
        files,
        [&](const std::string& bytes) -> DatabaseChange { return {{}, withSlotEmptied(bytes, slot)}; },
        {.writesScratchCopy = false});
}

std::string packDatabase(const std::string& databaseBytes)
{
    const SlotImage original(databaseBytes);
    SlotImage packed(databaseBytes);
    // Emptying the slots first leaves the tail right whatever k becomes; the lessons are then
    // copied from the untouched original, since packed no longer has their codes. Lessons in slots
    // 1, 3 and 4 end in 1, 2 and 3, and slot 4 stays empty with its own spare, startFlag and
    // listPos.
    for (int slot = 1; slot <= lessonSlotCount; ++slot)
        packed.setRecord(slot, emptied(packed.record(slot)));
    int k = 0;
    for (int slot = 1; slot <= original.slotsInFile(); ++slot) {
        const LessonRecord record = original.record(slot);
        // The whole 12-byte field is compared with a 1 and eleven blanks, so a blank field or one
        // starting with 12 is moved as a lesson.
        if (record.code() == LessonRecord::fromBytes(emptyMark).code())
            continue;
        packed.setRecord(++k, record);
    }
    return packed.bytes();
}

FileResult PackFile(const LibraryFiles& files)
{
    return rewriteDatabase(files, [](const std::string& bytes) -> DatabaseChange { return {{}, packDatabase(bytes)}; });
}

SlotSearch removeLessonRecord(std::string_view trimmedCode, const LibraryFiles& files)
{
    SlotSearch search;
    search.result = rewriteDatabase(files, [&](const std::string& bytes) -> DatabaseChange {
        const SlotImage image(bytes);
        for (int slot = 1; slot <= image.slotsInFile(); ++slot) {
            if (codeWithoutTrailingBlanks(image.record(slot).code()) == trimmedCode) {
                search.slot = slot;
                break;
            }
        }
        // Without bytes rewriteDatabase writes nothing and reports success; slot 0 alone tells the
        // caller that the lesson was not found.
        if (search.slot == 0)
            return {};
        return {{}, packDatabase(withSlotEmptied(bytes, search.slot))};
    });
    return search;
}

}  // namespace kelvo
