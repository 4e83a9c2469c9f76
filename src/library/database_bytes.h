#pragma once
// Whole-file access to the database for the rewrites: read wd.ddt at once,
// and view its slots as records.
#include <string>
#include <string_view>
#include <vector>

#include "library/lesson_record.h"
#include "platform/atomic_file.h"

namespace kelvo {

struct WholeFile {
    FileResult result;
    std::string bytes;
    bool found = true;  // false: a missing file read as empty
};
// Reads a file whole without creating it; a missing file is an error.
WholeFile readWholeDatabase(const std::string& path);
// The same, but a missing file in a folder that is there reads as a
// database without lessons (no bytes); a missing folder is an error.
WholeFile readDatabaseOrEmpty(const std::string& path);

// Writes the scratch list we.ddt whole, created anew. It is never read back,
// so it is not flushed to disk; wd.ddt and wc.ddt take the durable, atomic
// replace.
FileResult writeScratchFile(const std::string& path, std::string_view bytes);

// Slots 1 to 999 of a database as the rewrites use it: the bytes, filled up
// with blanks to 999 records when shorter, so every slot can be rewritten in
// place. `slotsInFile` counts the slots the original bytes reach (a partial
// last record counts); slots beyond them are empty slots.
class SlotImage {
public:
    explicit SlotImage(std::string databaseBytes);

    int slotsInFile() const { return slotsInFile_; }
    LessonRecord record(int slot) const;
    void setRecord(int slot, const LessonRecord& record);
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
    int slotsInFile_;
};

// The trimmed codes of the lessons in slots 1 to 999 of a database's bytes,
// in slot order; a slot whose trimmed code begins with "1" is empty.
std::vector<std::string> lessonCodesOf(const std::string& databaseBytes);

}  // namespace kelvo
