#include "library/lesson_deletion.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "library/database_bytes.h"
#include "library/lesson_record.h"
#include "library/library_lock.h"
#include "library/record_file.h"
#include "platform/install_paths.h"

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

std::vector<std::string> lessonMediaFiles(std::string_view trimmedCode, const LibraryFiles& files)
{
    std::vector<std::string> found;
    if (!paths::isSafeMediaCode(trimmedCode))
        return found;
    const std::string prefix = paths::mediaName(trimmedCode) + '.';
    std::error_code error;
    fs::directory_iterator entries(files.mediaFolder, fs::directory_options::skip_permission_denied, error);
    if (error)
        return found;
    for (const fs::directory_entry& entry : entries) {
        // Names are compared as bytes: the code's characters match themselves only.
        const std::string name = entry.path().filename().string();
        if (name.size() < prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        std::error_code statusError;
        if (!fs::is_regular_file(entry.symlink_status(statusError)) || statusError)
            continue;
        found.push_back(files.mediaFolder + name);
    }
    std::sort(found.begin(), found.end());
    return found;
}

MediaDeletion deleteLessonMediaFiles(std::string_view trimmedCode, const LibraryFiles& files)
{
    MediaDeletion deletion;
    for (const std::string& path : lessonMediaFiles(trimmedCode, files)) {
        std::error_code error;
        if (fs::remove(path, error) && !error) {
            deletion.deleted.push_back(path);
        } else if (error && deletion.result) {
            deletion.result = FileResult::failure("Cannot delete " + path + ": " + error.message());
        }
    }
    return deletion;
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

}  // namespace

FileResult emptyLessonSlot(int slot, const LibraryFiles& files)
{
    if (slot < 1 || slot > lessonSlotCount)
        return FileResult::failure("Cannot empty slot " + std::to_string(slot) + " of " + files.database +
                                   ": no such lesson slot");
    const LibraryLock lock(files);
    if (!lock.result())
        return lock.result();
    WholeFile database = readWholeDatabase(files.database);
    if (!database.result)
        return database.result;
    std::string& bytes = database.bytes;
    const std::size_t at = static_cast<std::size_t>(slot - 1) * LessonRecord::length;
    if (bytes.size() < at + LessonRecord::length)
        bytes.resize(at + LessonRecord::length, ' ');
    const LessonRecord record = LessonRecord::fromBytes(std::string_view(bytes).substr(at, LessonRecord::length));
    bytes.replace(at, LessonRecord::length, emptied(record).bytes());
    return replaceFileContents(files.database, bytes);
}

std::string packDatabase(const std::string& databaseBytes)
{
    const SlotImage original(databaseBytes);
    SlotImage packed(databaseBytes);
    for (int slot = 1; slot <= lessonSlotCount; ++slot)
        packed.setRecord(slot, emptied(packed.record(slot)));
    int k = 0;
    for (int slot = 1; slot <= original.slotsInFile(); ++slot) {
        const LessonRecord record = original.record(slot);
        if (record.code() == LessonRecord::fromBytes(emptyMark).code())
            continue;
        packed.setRecord(++k, record);
    }
    return packed.bytes();
}

FileResult PackFile(const LibraryFiles& files)
{
    const LibraryLock lock(files);
    if (!lock.result())
        return lock.result();
    const WholeFile database = readWholeDatabase(files.database);
    if (!database.result)
        return database.result;
    const std::string packed = packDatabase(database.bytes);
    if (auto written = replaceFileContents(files.scratchCopy, packed); !written)
        return written;
    if (packed == database.bytes)
        return {};
    return replaceFileContents(files.database, packed);
}

SlotSearch removeLessonRecord(std::string_view trimmedCode, const LibraryFiles& files)
{
    SlotSearch search;
    const LibraryLock lock(files);
    if (!lock.result()) {
        search.result = lock.result();
        return search;
    }
    WholeFile database = readWholeDatabase(files.database);
    if (!database.result) {
        search.result = database.result;
        return search;
    }
    const SlotImage image(database.bytes);
    for (int slot = 1; slot <= image.slotsInFile(); ++slot) {
        if (codeWithoutTrailingBlanks(image.record(slot).code()) == trimmedCode) {
            search.slot = slot;
            break;
        }
    }
    if (search.slot == 0)
        return search;
    std::string bytes = std::move(database.bytes);
    const std::size_t at = static_cast<std::size_t>(search.slot - 1) * LessonRecord::length;
    if (bytes.size() < at + LessonRecord::length)
        bytes.resize(at + LessonRecord::length, ' ');
    bytes.replace(at, LessonRecord::length, emptied(image.record(search.slot)).bytes());
    const std::string packed = packDatabase(bytes);
    if (auto written = replaceFileContents(files.scratchCopy, packed); !written) {
        search.result = written;
        return search;
    }
    search.result = replaceFileContents(files.database, packed);
    return search;
}

}  // namespace kelvo
