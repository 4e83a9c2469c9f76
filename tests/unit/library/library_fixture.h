#pragma once
// Databases for the library tests: every slot carries its own spare,
// startFlag and listPos bytes and empty slots their own old description, so
// a byte that moves or changes shows up in a comparison.
#include <functional>
#include <string>
#include <vector>

#include "library/lesson_record.h"
#include "platform/atomic_file.h"

namespace kelvo::test {

struct SlotLesson {
    int slot;
    std::string code;         // as stored in the code field
    std::string description;  // as stored in the description field
};

// Slot filler as the fixture writes it.
LessonRecord fixtureSlot(int slot);
// A whole database: 999 slots (empty ones hold "1" and "old description <n>"),
// the given lessons written into their slots, the blank records 1000 to 9998
// and a state record with startFlag "1" and listPos "3".
std::string fixtureDatabase(const std::vector<SlotLesson>& lessons);

LessonRecord recordAt(const std::string& databaseBytes, int slot);

// Runs `operation` where the process may not create files in `folder`:
// the folder is made read-only, and when the tests run as root (which
// ignores folder permissions) the operation runs in a child process under
// an unprivileged user. Folder modes are restored afterwards.
FileResult runWithReadOnlyFolder(const std::string& root, const std::string& folder,
                                 const std::function<FileResult()>& operation);

}  // namespace kelvo::test
