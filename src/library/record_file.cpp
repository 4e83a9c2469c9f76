/*
 * Reads and writes fixed-length lesson records by number, counted from 1, in a file held open
 * between open() and close(). Reading reports no error: whatever cannot be read comes back as a
 * blank record. Writing reports failures and fills any gap before the record. saveListPos combines
 * the two under the library lock to change one field of the state record.
 */
#include "library/record_file.h"
#include "library/library_lock.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <algorithm>

namespace kelvo {

namespace {

// Record 1 starts at byte 0. The cast comes before the multiplication, so the product is worked
// out in 64 bits.
qint64 offsetOf(int recordNumber) { return static_cast<qint64>(recordNumber - 1) * LessonRecord::length; }

}  // namespace

FileResult RecordFile::open(const std::string& path)
{
    // One object can go on to another database; QFile must be closed before its name changes.
    close();
    path_ = path;
    file_.setFileName(QString::fromLocal8Bit(path.c_str()));
    if (QFileInfo(file_.fileName()).isDir())
        return FileResult::failure("Cannot open " + path + ": it is a folder");
    // Unbuffered: write() goes to the file at once through the handle, so no
    // buffered copy of the bytes can differ from what the file holds.
    if (!file_.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return FileResult::failure("Cannot open " + path + ": " + file_.errorString().toStdString());
    return {};
}

void RecordFile::close()
{
    if (file_.isOpen())
        file_.close();
}

LessonRecord RecordFile::read(int recordNumber)
{
    // A count of 1 always yields one record, blank if need be, so front() has something to return.
    const auto records = readRange(recordNumber, 1);
    return records.front();
}

std::string RecordFile::readHead(int recordNumber, std::size_t count)
{
    return std::string(read(recordNumber).bytes().substr(0, count));
}

std::vector<LessonRecord> RecordFile::readRange(int first, int count)
{
    std::vector<LessonRecord> records(static_cast<std::size_t>(std::max(count, 0)));
    if (!file_.isOpen() || count <= 0)
        return records;
    // Numbers below 1 name no record: they read as blanks, as records past
    // the end do, and the records from 1 on read as they stand.
    const int skipped = first < 1 ? static_cast<int>(std::min<qint64>(1 - static_cast<qint64>(first), count)) : 0;
    if (skipped == count)
        return records;
    // With first -1 and count 4, skipped is 2: reading starts at record 1, and records 1 and 2
    // land at indexes 2 and 3.
    const qint64 start = offsetOf(first + skipped);
    if (start >= file_.size())
        return records;
    QByteArray bytes;
    // If the seek fails, bytes stays empty, the loop below stops at once and the records remain
    // blank.
    if (file_.seek(start))
        bytes = file_.read(static_cast<qint64>(count - skipped) * LessonRecord::length);
    for (int i = 0; i < count - skipped; ++i) {
        const qint64 at = static_cast<qint64>(i) * LessonRecord::length;
        if (at >= bytes.size())
            break;
        // The last record of the file may be cut short; the smaller length keeps the view within
        // the bytes actually read.
        records[static_cast<std::size_t>(skipped + i)] = LessonRecord::fromBytes(
            std::string_view(bytes.constData() + at, static_cast<std::size_t>(std::min<qint64>(LessonRecord::length, bytes.size() - at))));
    }
    return records;
}

FileResult RecordFile::write(int recordNumber, const LessonRecord& record)
{
    if (!file_.isOpen())
        return FileResult::failure("Cannot write " + path_ + ": not open");
    if (recordNumber < 1)
        return FileResult::failure("Cannot write " + path_ + ": bad record number " + std::to_string(recordNumber));
    const qint64 at = offsetOf(recordNumber);
    const qint64 size = file_.size();
    QByteArray bytes;
    qint64 writeAt = at;
    // A record beyond the end goes out together with the blanks that lead up to it, so the gap
    // holds blanks rather than the null bytes a bare extension would leave.
    if (at > size) {
        bytes = QByteArray(at - size, ' ');
        writeAt = size;
    }
    bytes.append(record.bytes().data(), static_cast<qsizetype>(record.bytes().size()));
    const int handle = file_.handle();
    qint64 done = 0;
    // pwrite may take fewer bytes than asked, so the loop goes on from where it stopped.
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(handle, bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done),
                                   static_cast<off_t>(writeAt + done));
        if (n >= 0) {
            done += n;
            continue;
        }
        if (errno == EINTR)
            continue;
        // Saved at once, because ftruncate may overwrite errno before the message is built.
        const int err = errno;
        // A record appended in part (a full disk) is taken back: the file keeps
        // its length instead of ending in part of a record.
        if (writeAt + done > size && ::ftruncate(handle, static_cast<off_t>(size)) != 0)
            return FileResult::failure("Cannot write " + path_ + ": " + std::strerror(err) +
                                       "; its length could not be restored: " + std::strerror(errno));
        return FileResult::failure("Cannot write " + path_ + ": " + std::strerror(err));
    }
    return {};
}

int RecordFile::recordCount() const
{
    if (!file_.isOpen())
        return 0;
    // Rounds up, so that a partial last record counts as one; an empty file gives 0.
    return static_cast<int>((file_.size() + LessonRecord::length - 1) / LessonRecord::length);
}

FileResult saveListPos(const std::string& databasePath, int index)
{
    // Held from before the read until after the write, so that no other lock holder's change falls
    // between them. Being declared before the file, it is released after the file closes.
    const LibraryLock lock(databasePath);
    if (!lock.result())
        return lock.result();
    RecordFile file;
    if (auto opened = file.open(databasePath); !opened)
        return opened;
    // The write replaces the whole record, so it is read first to keep its other fields.
    LessonRecord state = file.read(stateRecordNumber);
    state.setListPos(formatListPos(index));
    return file.write(stateRecordNumber, state);
}

}  // namespace kelvo
