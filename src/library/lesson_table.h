#pragma once
// The lesson table of the lesson window: the trimmed code of every slot 1 to
// 999, and the list entries built from the same records in one pass.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "library/lesson_record.h"
#include "library/library_files.h"
#include "platform/atomic_file.h"

namespace kelvo {

// One slot of the table: the slot's code with leading and trailing blanks
// removed; "1" for an empty slot.
struct LessonEntry {
    std::string code;
    bool isEmpty() const { return isEmptyByTrimmedCode(code); }
};

class LessonTable {
public:
    LessonTable();  // every slot empty ("1")

    // slot 1 .. 999; anything else throws std::out_of_range.
    const LessonEntry& at(int slot) const;
    LessonEntry& at(int slot);
    const std::string& code(int slot) const { return at(slot).code; }

    // The lowest slot from 1 upward that holds a lesson; 0 when none does.
    int firstLessonSlot() const;
    // FirstFreeSlot: the lowest empty slot from slot 2 upward (slot 1 is never
    // taken); 0 when slots 2 to 999 all hold lessons (the database is full).
    int firstFreeSlot() const;
    // The slot a lesson added to the library takes: FirstFreeSlot, so the
    // lesson window finds the new lesson where it expects the next one; in
    // a library that holds no lesson yet, slot 1 (its first lesson takes
    // the first slot). 0 when the library is full.
    int slotForNewLesson() const;

private:
    std::array<LessonEntry, lessonSlotCount> entries_;
};

// Number of TABs after the code in a list entry: the characters of the code
// field before its first blank (all twelve without one) ending in a lower-case
// "m", or more than five of them, take one TAB; any other code takes two.
int listEntryTabCount(std::string_view codeField);

// List entry text in 8-bit bytes (decode with fromAnsi): the 12-character code
// field, one or two TABs, "- ", the 80-character description field.
std::string listEntryText(const LessonRecord& record);

// The lesson table of a whole database file's bytes, as loadLessonTable
// builds it from the same file: each slot the file holds with its trimmed
// code, the slots beyond its end empty.
LessonTable lessonTableOf(const std::string& databaseBytes);

// What one load of the lesson table reads from wd.ddt.
struct LessonTableLoad {
    FileResult result;                 // the database could not be opened or read
    LessonTable table;                 // every slot; empty slots hold "1"
    std::vector<LessonRecord> records; // slots 1..999 as read, code trimmed and re-padded
    std::vector<std::string> listEntries;  // List1's entries, one per slot holding a lesson, in slot order
    std::vector<int> listSlots;        // the slot each list entry shows
    int firstLessonSlot = 0;           // CurrentSlot after the load; 0 when no slot holds a lesson
    int firstFreeSlot = 0;             // FirstFreeSlot; 0: show the full-database notice
};

// Reads slots 1 to 999 of the database in one open. Each code is trimmed and
// stored back left-aligned in its 12-character field before the entry is
// built; a slot whose code then begins with "1" gets no entry. Slots beyond
// the end of a short file read as empty slots. Opening creates a missing file
// empty, as every open of the database does; a missing wd folder is an error.
LessonTableLoad loadLessonTable(const LibraryFiles& files = LibraryFiles::installed());

// The saved list position for RestoreListPosition: the state record's listPos
// read as a number and taken as a 16-bit integer. A database that cannot be
// read, or a value outside the 16-bit range, gives 0.
std::int16_t readSavedListPosition(const LibraryFiles& files = LibraryFiles::installed());

}  // namespace kelvo
