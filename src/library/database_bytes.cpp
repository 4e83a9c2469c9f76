/*
 * Reads the database file whole, writes scratch files beside it, and views its bytes as numbered
 * slots of fixed length. Failures to read or write come back as a FileResult with a reason.
 * SlotImage holds its own copy of the bytes, padded with blanks to the full slot count, so a short
 * file can be addressed like a complete one; lessonCodesOf walks that view.
 */
#include "library/database_bytes.h"

#include <QFile>
#include <filesystem>
#include <system_error>

namespace kelvo {

WholeFile readWholeDatabase(const std::string& path)
{
    WholeFile whole;
    QFile file(QString::fromLocal8Bit(path.c_str()));
    if (!file.open(QIODevice::ReadOnly)) {
        whole.result = FileResult::failure("Cannot open " + path + ": " + file.errorString().toStdString());
        return whole;
    }
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got, so without this check a failure half way would pass for a
    // shorter database.
    if (file.error() != QFileDevice::NoError) {
        whole.result = FileResult::failure("Cannot read " + path + ": " + file.errorString().toStdString());
        return whole;
    }
    whole.bytes.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return whole;
}

WholeFile readDatabaseOrEmpty(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        const std::filesystem::path folder = std::filesystem::path(path).parent_path();
        // A bare file name has an empty parent path, which stands for the current folder. Only a
        // missing file inside an existing folder reads as empty.
        if (!std::filesystem::is_directory(folder.empty() ? std::filesystem::path(".") : folder, error))
            return {FileResult::failure("Cannot open " + path + ": the folder wd/ is missing"), {}, false};
        return {{}, {}, false};
    }
    return readWholeDatabase(path);
}

FileResult writeScratchFile(const std::string& path, std::string_view bytes)
{
    QFile file(QString::fromLocal8Bit(path.c_str()));
    // Made anew rather than truncated, so a link planted in its place is
    // replaced instead of written through.
    std::error_code removal;
    // symlink_status looks at a link itself, so a link to a folder is removed like a file. A real
    // folder is refused first because remove would delete an empty one.
    if (std::filesystem::is_directory(std::filesystem::symlink_status(path, removal)))
        return FileResult::failure("Cannot replace " + path + ": it is a folder");
    std::filesystem::remove(path, removal);
    if (removal)
        return FileResult::failure("Cannot remove " + path + ": " + removal.message());
    // NewOnly fails if something has taken the name since the removal. A name that was absent
    // before is no error for remove.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return FileResult::failure("Cannot create " + path + ": " + file.errorString().toStdString());
    // write may only fill QFile's buffer; flush hands it to the system, so a full disk shows up
    // here.
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) || !file.flush())
        return FileResult::failure("Cannot write " + path + ": " + file.errorString().toStdString());
    return {};
}

namespace {

constexpr std::size_t slotBytes = static_cast<std::size_t>(lessonSlotCount) * LessonRecord::length;

}  // namespace

// The slot count rounds up, so one whole record and a single further byte make two slots, and it
// stops at lessonSlotCount. It is taken before the padding, which would make every file look full.
// It reads bytes_, so that member must be initialised first.
SlotImage::SlotImage(std::string databaseBytes)
    : bytes_(std::move(databaseBytes)),
      slotsInFile_(static_cast<int>(std::min(bytes_.size(), slotBytes) + LessonRecord::length - 1) /
                   static_cast<int>(LessonRecord::length))
{
    if (bytes_.size() < slotBytes)
        bytes_.resize(slotBytes, ' ');
}

LessonRecord SlotImage::record(int slot) const
{
    return LessonRecord::fromBytes(
        std::string_view(bytes_).substr(static_cast<std::size_t>(slot - 1) * LessonRecord::length, LessonRecord::length));
}

// The record's bytes must be exactly one record long, or every later slot would shift.
void SlotImage::setRecord(int slot, const LessonRecord& record)
{
    bytes_.replace(static_cast<std::size_t>(slot - 1) * LessonRecord::length, LessonRecord::length, record.bytes());
}

// Codes come in slot order with empty slots left out, so a position in the result is not a slot
// number.
std::vector<std::string> lessonCodesOf(const std::string& databaseBytes)
{
    const SlotImage image(databaseBytes);
    std::vector<std::string> codes;
    for (int slot = 1; slot <= image.slotsInFile(); ++slot) {
        std::string code(trimCode(image.record(slot).code()));
        if (!isEmptyByFirstCharacter(code))
            codes.push_back(std::move(code));
    }
    return codes;
}

}  // namespace kelvo
