#pragma once
// The steps of deleting a lesson, each on its own so the lesson window runs
// them in its order: the media files, finding the lesson's slot, emptying it,
// PackFile, and then SortFile (sort_file.h).
#include <string>
#include <string_view>
#include <vector>

#include "library/lesson_files.h"
#include "library/library_files.h"
#include "platform/atomic_file.h"

namespace kelvo {

// The one lesson that is never deleted and whose notes are never written
// ("A-0", letter case counts).
constexpr std::string_view protectedLessonCode = "A-0";
bool isProtectedLesson(std::string_view trimmedCode);

struct MediaDeletion {
    std::vector<std::string> deleted;  // full paths removed
    FileResult result;                 // the first removal that failed, if any; none found is no failure
};
// Deletes the lesson's media files (lessonMediaFiles: a lesson without any is
// the common case; a file another lesson's longer code claims stays).
MediaDeletion deleteLessonMediaFiles(std::string_view trimmedCode,
                                     const LibraryFiles& files = LibraryFiles::installed());

// What a killed add left in av/ for a code no lesson has: its files by
// lessonMediaFiles, less the temporaries of adds still writing theirs. An
// add removes them, under the library lock, before it places its own files,
// so a lesson never finds another add's video first.
MediaDeletion deleteLeftoverLessonFiles(std::string_view trimmedCode,
                                        const LibraryFiles& files = LibraryFiles::installed());

// The lesson's slot: the first of slots 1 to 999 whose code field, with its
// trailing blanks removed, equals the code.
struct SlotSearch {
    FileResult result;  // the database could not be read
    int slot = 0;       // 0: no slot holds the lesson ("record not found": the window restarts the program)
    bool found() const { return result.ok && slot != 0; }
};
SlotSearch findLessonSlot(std::string_view trimmedCode, const LibraryFiles& files = LibraryFiles::installed());

// Empties one slot of wd.ddt in its place: the empty mark in code, 80 blanks
// in description, spare, startFlag and listPos kept. The rest of the file is
// unchanged; the file is rewritten through the atomic replace.
FileResult emptyLessonSlot(int slot, const LibraryFiles& files = LibraryFiles::installed());

// PackFile: moves the lessons of wd.ddt into slots 1 to k in their slot
// order, each whole record (all five fields) with its lesson; a slot counts
// as a lesson unless its code field is exactly the empty mark. Slots k + 1 to
// 999 get the empty mark and 80 blanks, keeping their spare, startFlag and
// listPos; records after slot 999 stay as they were. wc.ddt ends equal to the
// new wd.ddt. A failure leaves wd.ddt as it was.
FileResult PackFile(const LibraryFiles& files = LibraryFiles::installed());

// The bytes PackFile makes of a whole database file. Pure.
std::string packDatabase(const std::string& databaseBytes);

// Finding the lesson's slot, emptying it and PackFile in one rewrite of
// wd.ddt: the same bytes in wd.ddt and wc.ddt as findLessonSlot,
// emptyLessonSlot and PackFile one after the other, with one durable replace
// instead of two. A lesson that no slot holds ("record not found") changes no
// file; a failure leaves wd.ddt as it was.
SlotSearch removeLessonRecord(std::string_view trimmedCode, const LibraryFiles& files = LibraryFiles::installed());

}  // namespace kelvo
