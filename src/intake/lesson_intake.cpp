/*
 * Adds, lists and removes lessons in the library. An add passes its checks before it writes
 * anything, then stages the video and picture under temporary names and leaves the final step to
 * commitLesson, so a refused lesson does not reach the database. A listing walks the slots of one
 * database read. A removal works under the library lock and goes from the record to the media
 * files to the sort.
 */
#include "intake/lesson_intake.h"

#include <chrono>
#include <future>

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>

#include "intake/lesson_rules.h"
#include "intake/staged_files.h"
#include "intake/video_inspection.h"
#include "library/database_bytes.h"
#include "library/lesson_deletion.h"
#include "library/library_lock.h"
#include "library/sort_file.h"
#include "platform/code_page.h"
#include "library/lesson_files.h"

namespace kelvo {

namespace {

std::string localPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

std::optional<std::string> jpegBytes(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setQuality(90);
    if (!writer.write(picture))
        return std::nullopt;
    return bytes.toStdString();
}

// Cuts the padding of a record's field: "Dog   " becomes "Dog", and a field of blanks alone
// becomes empty. Leading blanks stay.
std::string trailingBlanksRemoved(std::string_view field)
{
    const auto end = field.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(field.substr(0, end + 1));
}

}  // namespace

std::vector<std::string> existingLessonCodes(const LibraryFiles& files)
{
    const DatabaseRead database = readDatabaseForIntake(files);
    // A failed read gives the same empty list as a library without lessons; listLessons is the one
    // that reports the error.
    return database.result ? lessonCodesOf(database.bytes) : std::vector<std::string>{};
}

IntakeResult addLesson(const LessonToAdd& lesson, const CopyProgress& progress, const LibraryFiles& files)
{
    const DatabaseRead database = readDatabaseForIntake(files);
    if (!database.result)
        return IntakeResult::refused(database.result.error);
    // The code goes into the library's 8-bit bytes once, here.
    const NewLessonCode code(lesson.code);
    if (std::string why = codeRefusal(code, lessonCodesOf(database.bytes)); !why.empty())
        return IntakeResult::refused(why);
    if (std::string why = descriptionRefusal(lesson.description); !why.empty())
        return IntakeResult::refused(why);
    // Slots count from 1, so 0 is free to mean that no slot is left.
    if (slotForNewLesson(database.bytes) == 0)
        return IntakeResult::refused(fullLibraryReason);
    const std::string extension = storedVideoExtension(lesson.video);
    if (extension.empty())
        return IntakeResult::refused("The video \"" + lesson.video.toStdString() +
                                     "\" is not of a kind lessons use (.mpg .mpeg .vob .ts .mts .m2ts .mp4 .m4v "
                                     ".mkv .webm .mov .avi)");
    QImage picture;
    // The picture is read before the video work starts, so a bad one is refused without any
    // copying.
    if (!lesson.picture.isEmpty()) {
        PictureRead read = readLessonPicture(lesson.picture);
        if (!read.refusal.empty())
            return IntakeResult::refused(read.refusal);
        picture = std::move(read.picture);
    }
    // The engine looks at the video on a thread of its own while the copy
    // runs, so the add takes about as long as the copy; a video it refuses
    // stops the copy and the copy's temporary goes.
    const std::shared_future<VideoInspection> looking =
        std::async(std::launch::async, [path = lesson.video] { return inspectLessonVideo(path); }).share();
    // Asks without waiting: a zero wait tells whether the result is there, and get is called just
    // when it is. The future is shared because its result is read here repeatedly and again after
    // the copy.
    const auto refusedVideo = [&] {
        return looking.wait_for(std::chrono::seconds(0)) == std::future_status::ready &&
               !looking.get().refusal.empty();
    };
    removeStaleTemporaryFiles(files.mediaFolder);
    const std::string base = files.mediaFolder + mediaName(code.bytes);
    std::vector<StagedFile> staged;
    // Each staged entry pairs a temporary name with the final one, and the temporary name is made
    // from the final one.
    staged.push_back({temporaryNameFor(base + extension), base + extension});
    const IntakeResult copied =
        copyToTemporary(localPath(lesson.video), staged.back().temporary, [&](std::uint64_t done, std::uint64_t total) {
            // Returning false stops the copy. A missing progress callback counts as consent to go
            // on.
            return !refusedVideo() && (!progress || progress(done, total));
        });
    // Waits for the inspection even when the copy has ended first. The refusal is checked before
    // the copy's own result, so the user learns what is wrong with the video and not merely that
    // the copy stopped.
    const VideoInspection& video = looking.get();
    if (!video.refusal.empty()) {
        discardStaged(staged);
        return IntakeResult::refused(video.refusal);
    }
    if (!copied.done())
        return copied;
    // A picture chosen by the user wins; otherwise the one from the video's inspection is used.
    if (picture.isNull())
        picture = video.picture;
    const std::optional<std::string> jpeg = jpegBytes(picture);
    if (!jpeg) {
        discardStaged(staged);
        return IntakeResult::refused("Cannot make the lesson's picture as a JPEG image");
    }
    // Listed before it is written, so that discardStaged also covers a picture whose writing
    // fails.
    staged.push_back({temporaryNameFor(base + ".jpg"), base + ".jpg"});
    if (IntakeResult written = writeTemporary(staged.back().temporary, *jpeg); !written.done()) {
        discardStaged(staged);
        return written;
    }
    return commitLesson(code, toAnsi(lesson.description), staged, files);
}

LessonListing listLessons(const LibraryFiles& files)
{
    LessonListing listing;
    const DatabaseRead database = readDatabaseForIntake(files);
    listing.result = database.result;
    if (!database.result)
        return listing;
    const SlotImage image(database.bytes);
    // Slot numbers start at 1, hence the inclusive end. Empty slots are skipped but still counted,
    // so a lesson in slot 3 is listed as 3 even when slot 2 is empty.
    for (int slot = 1; slot <= image.slotsInFile(); ++slot) {
        const LessonRecord record = image.record(slot);
        std::string code(trimCode(record.code()));
        if (isEmptyByFirstCharacter(code))
            continue;
        listing.lessons.push_back({slot, std::move(code), trailingBlanksRemoved(record.description())});
    }
    return listing;
}

IntakeResult removeLesson(const QString& code, const LibraryFiles& files)
{
    const std::string bytes = toAnsi(code);
    if (isProtectedLesson(bytes))
        return IntakeResult::refused("The lesson \"A-0\" is never deleted");
    // The lock is held until the function returns and so covers the record, the media files and
    // the sort.
    const LibraryLock lock(files);
    if (!lock.result())
        return IntakeResult::refused(lock.result().error);
    // The record goes first: a remove cut short leaves files without a
    // lesson, never a lesson without its files.
    const SlotSearch removal = removeLessonRecord(bytes, files);
    if (!removal.result)
        return IntakeResult::refused(removal.result.error);
    if (!removal.found())
        return IntakeResult::refused("No lesson has the code \"" + code.toStdString() + "\"");
    // The record is gone by now, so a later failure no longer stops the work: the sort runs even
    // if deleting the media failed. The first error is the one reported; if both fail, the caller
    // gets the media error.
    IntakeResult result;
    if (const MediaDeletion media = deleteLessonMediaFiles(bytes, files); !media.result)
        result.reason = media.result.error;
    if (FileResult sorted = SortFile(files); !sorted && result.reason.empty())
        result.reason = sorted.error;
    return result;
}

}  // namespace kelvo
