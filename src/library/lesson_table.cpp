/*
 * Turns the database into a table of trimmed codes by slot and, for the lesson list, into display
 * lines. Slots the file does not reach keep the empty mark from the constructor, so the table
 * covers 999 slots whatever the file's length. lessonTableOf works on bytes already read, while
 * loadLessonTable opens the file itself and also returns the records, the list and the first
 * lesson and free slots. The saved list position is read separately, from the state record.
 */
#include "library/lesson_table.h"

#include <limits>
#include <stdexcept>

#include "library/database_bytes.h"
#include "library/record_file.h"

namespace kelvo {

LessonTable::LessonTable()
{
    for (auto& entry : entries_)
        entry.code = std::string(emptyMark);
}

const LessonEntry& LessonTable::at(int slot) const
{
    if (slot < 1 || slot > lessonSlotCount)
        throw std::out_of_range("lesson slot " + std::to_string(slot) + " outside 1 to 999");
    return entries_[static_cast<std::size_t>(slot - 1)];
}

// as_const selects the const overload, which holds the range check; without it this function would
// call itself endlessly.
LessonEntry& LessonTable::at(int slot) { return const_cast<LessonEntry&>(std::as_const(*this).at(slot)); }

int LessonTable::firstLessonSlot() const
{
    for (int slot = 1; slot <= lessonSlotCount; ++slot) {
        if (!at(slot).isEmpty())
            return slot;
    }
    return 0;
}

int LessonTable::firstFreeSlot() const
{
    // Slot 1 is passed over even when empty: with a single lesson in slot 3 the answer is 2.
    // slotForNewLesson gives 1 only when no slot holds a lesson.
    for (int slot = 2; slot <= lessonSlotCount; ++slot) {
        if (at(slot).isEmpty())
            return slot;
    }
    return 0;
}

int LessonTable::slotForNewLesson() const { return firstLessonSlot() == 0 ? 1 : firstFreeSlot(); }

int listEntryTabCount(std::string_view codeField)
{
    // A-1 gets two tabs; A-1m, ending in m, and A-10.5, six characters long, get one.
    const std::string_view head = codeField.substr(0, codeField.find(' '));
    return (!head.empty() && head.back() == 'm') || head.size() > 5 ? 1 : 2;
}

std::string listEntryText(const LessonRecord& record)
{
    std::string text(record.code());
    text.append(static_cast<std::size_t>(listEntryTabCount(record.code())), '\t');
    text += "- ";
    text += record.description();
    return text;
}

LessonTable lessonTableOf(const std::string& databaseBytes)
{
    const SlotImage image(databaseBytes);
    LessonTable table;
    for (int slot = 1; slot <= image.slotsInFile(); ++slot)
        table.at(slot).code = std::string(trimCode(image.record(slot).code()));
    return table;
}

LessonTableLoad loadLessonTable(const LibraryFiles& files)
{
    LessonTableLoad load;
    RecordFile database;
    load.result = database.open(files.database);
    if (!load.result)
        return load;
    const int recordsInFile = database.recordCount();
    load.records = database.readRange(1, lessonSlotCount);
    database.close();

    load.listEntries.reserve(static_cast<std::size_t>(lessonSlotCount));
    for (int slot = 1; slot <= lessonSlotCount; ++slot) {
        LessonRecord& record = load.records[static_cast<std::size_t>(slot - 1)];
        if (slot > recordsInFile) {
            // A short database: the slots it lacks are empty slots.
            record.setCode(emptyMark);
            continue;
        }
        const std::string trimmed(trimCode(record.code()));
        // Storing the trimmed code moves its first character to the front of the field, so the
        // first-character test below also sees an empty mark that had blanks before it.
        record.setCode(trimmed);
        if (!isEmptyByFirstCharacter(record.code())) {
            // The two lists grow together: listSlots[i] is the slot of listEntries[i], needed
            // because empty slots are left out of the list.
            load.listEntries.push_back(listEntryText(record));
            load.listSlots.push_back(slot);
        }
        load.table.at(slot).code = trimmed;
    }
    load.firstLessonSlot = load.table.firstLessonSlot();
    load.firstFreeSlot = load.table.firstFreeSlot();
    return load;
}

std::int16_t readSavedListPosition(const LibraryFiles& files)
{
    RecordFile database;
    // A database that cannot be opened gives 0, the same as a blank listPos field.
    if (!database.open(files.database))
        return 0;
    const long value = readNumber(database.read(stateRecordNumber).listPos());
    if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
        return 0;
    return static_cast<std::int16_t>(value);
}

}  // namespace kelvo
