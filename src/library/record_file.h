#pragma once
// Random access to wd.ddt (or wc.ddt) by record number, 101 bytes a record.
// Record n lies at (n - 1) x 101. A record beyond the end reads as blanks;
// writing beyond the end extends the file and fills the gap with blanks.
#include <QFile>
#include <string>
#include <vector>

#include "library/lesson_record.h"
#include "platform/atomic_file.h"

namespace kelvo {

class RecordFile {
public:
    RecordFile() = default;
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Opens for reading and writing; a missing file is created empty. A missing
    // folder (or any other reason the file cannot be opened) is an error.
    FileResult open(const std::string& path);
    void close();
    bool isOpen() const { return file_.isOpen(); }

    LessonRecord read(int recordNumber);
    // The first `count` bytes of a record, as the main menu reads the state record.
    std::string readHead(int recordNumber, std::size_t count);
    // Records first .. first + count - 1 in one read, each as read(n) gives
    // it (numbers below 1 and past the end read as blanks); none for a count
    // below 1.
    std::vector<LessonRecord> readRange(int first, int count);

    FileResult write(int recordNumber, const LessonRecord& record);

    // Whole records in the file (a partial last record counts).
    int recordCount() const;

private:
    QFile file_;
    std::string path_;
};

// Reads the state record's listPos; a missing record reads as 0.
// Saving rewrites the whole state record with only listPos replaced.
FileResult saveListPos(const std::string& databasePath, int index);

}  // namespace kelvo
