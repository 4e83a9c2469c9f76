#pragma once
// SortFile: rewrites wd.ddt with its lessons in the order of their quoted
// lines, in slots 1 to n without a gap.
//
// Each lesson's code and description fields go from its record straight into
// its sorted slot, byte for byte, so a double quote, comma, CR or LF in them
// survives. we.ddt still receives one quoted line per lesson in sorted order
// (it is written, never parsed back). Slots n + 1 to 999 get the empty mark
// and keep their descriptions; every spare, startFlag and listPos byte and
// every record after slot 999 (the state record among them) stay as they
// were. wc.ddt ends equal to the new wd.ddt.
//
// we.ddt and wc.ddt are written first, then wd.ddt is rewritten through the
// atomic replace: any failure leaves wd.ddt byte for byte as it was and
// returns the file and the system's reason. A library without a lesson is
// left untouched (no file is written) and the sort succeeds.
#include <string>
#include <vector>

#include "library/lesson_record.h"
#include "library/library_files.h"
#include "platform/atomic_file.h"

namespace kelvo {

FileResult SortFile(const LibraryFiles& files = LibraryFiles::installed());

// The quoted line of we.ddt without its CR LF: double quote, the 12-byte code
// field, double quote, comma, double quote, the 80-byte description field,
// double quote (97 bytes).
std::string quotedLine(const LessonRecord& record);

// The bytes SortFile makes of a whole database file (wd.ddt as read): the new
// wd.ddt and the text of we.ddt. Pure; used by SortFile and by tests.
struct SortedDatabase {
    std::string database;     // the new wd.ddt (and wc.ddt)
    std::string scratchList;  // we.ddt: the sorted quoted lines, each ending in CR LF
    int lessonCount = 0;      // n; 0 means nothing is rewritten
};
SortedDatabase sortDatabase(const std::string& databaseBytes);

}  // namespace kelvo
