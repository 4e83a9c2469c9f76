#pragma once
// How intake puts files into av/: each file is written whole to a temporary
// name beside its target (temporaryNameFor, the form the atomic replace
// uses), flushed, and renamed into place only when the lesson's record goes
// in. A process killed half way leaves only temporaries, which the next
// intake removes once their writer is gone (removeStaleTemporaryFiles).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "intake/lesson_intake.h"
#include "intake/lesson_rules.h"
#include "library/database_bytes.h"

namespace kelvo {

// Copies source to a new file `temporary` (never over an existing one) and
// flushes it to disk. progress may cancel. A failure or a cancel removes the
// temporary; the outcome says which.
IntakeResult copyToTemporary(const std::string& source, const std::string& temporary, const CopyProgress& progress);

// Writes bytes to a new file `temporary` and flushes it.
IntakeResult writeTemporary(const std::string& temporary, std::string_view bytes);

struct StagedFile {
    std::string temporary;
    std::string target;
};

// Removes every temporary still in place.
void discardStaged(const std::vector<StagedFile>& staged);

// The last step of an add, one rewrite of the database under the library
// lock (library/database_rewrite.h): reads wd.ddt afresh, refuses when
// another writer took the code meanwhile or filled the last slot, removes
// what a killed add of the same code left in av/, renames the staged files
// into place, and writes the record into the slot a new lesson takes
// (LessonTable::slotForNewLesson; wc.ddt, then wd.ddt by the atomic replace).
// Any refusal or failure removes every staged file, renamed or not, and
// leaves wd.ddt as it was.
IntakeResult commitLesson(const NewLessonCode& code, const std::string& description,
                          const std::vector<StagedFile>& staged, const LibraryFiles& files);

// The database as the intake reads it: a library without wd.ddt reads as
// empty (its wd/ must exist).
using DatabaseRead = WholeFile;
DatabaseRead readDatabaseForIntake(const LibraryFiles& files);

// The slot a new lesson takes in a database's bytes; 0 when it is full.
int slotForNewLesson(const std::string& databaseBytes);

// Why an add is refused when slotForNewLesson finds no slot.
inline constexpr const char* fullLibraryReason = "The library is full: all 999 slots hold lessons";

}  // namespace kelvo
