/*
 * Adds, lists and removes the takes of a lesson, each kept as a video in the media folder and a
 * line in the lesson's takes file. Each entry point resolves the typed code through findLesson
 * first or again, and the two that change the library do so under LibraryLock. Adding does its
 * slow work (inspection, alignment, copying to a temporary) before it takes the lock. The two
 * stores change in opposite orders: adding renames the video in before it writes the line,
 * removing takes the line out before it deletes the video, so a stop between the steps leaves an
 * unlisted file rather than a line without one.
 */
#include "intake/lesson_takes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include <QFile>

#include "intake/lesson_rules.h"
#include "intake/staged_files.h"
#include "intake/video_inspection.h"
#include "library/database_bytes.h"
#include "library/lesson_deletion.h"
#include "library/lesson_files.h"
#include "library/lesson_record.h"
#include "library/library_lock.h"
#include "music/take_alignment.h"
#include "platform/atomic_file.h"
#include "platform/code_page.h"

namespace kelvo {

namespace {

std::string localPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// The lesson's trimmed 8-bit code when a lesson has it; else the refusal.
struct FoundLesson {
    // Filled in even on a refusal, so it names a lesson only when result is done.
    std::string code;
    IntakeResult result;
};

FoundLesson findLesson(const QString& typed, const LibraryFiles& files)
{
    FoundLesson found;
    found.code = std::string(trimCode(toAnsi(typed)));
    const SlotSearch lesson = findLessonSlot(found.code, files);
    // The database error is tested first, so a library that cannot be read is not reported as a
    // missing lesson. A code that fails isSafeMediaCode gets the same refusal as an unknown one,
    // because callers build paths from it.
    if (!lesson.result)
        found.result = IntakeResult::refused(lesson.result.error);
    else if (!lesson.found() || !isSafeMediaCode(found.code))
        found.result = IntakeResult::refused("No lesson has the code \"" + typed.toStdString() + "\"");
    return found;
}

// The numbers of the takes in av/, listed or not (a damaged list leaves its files).
std::vector<int> takeNumbersInFolder(const std::string& code, const LibraryFiles& files)
{
    std::vector<int> numbers;
    const std::string name = mediaName(code);
    // Cutting off mediaFolder leaves the bare file name takeNumberOf works on, so each path must
    // begin with that folder. Files that yield no number are skipped.
    for (const std::string& path : lessonMediaFiles(code, files))
        if (const auto number = takeNumberOf(path.substr(files.mediaFolder.size()), name))
            numbers.push_back(*number);
    return numbers;
}

}  // namespace

TakeAdding addTake(const QString& typedCode, const QString& video, const LibraryFiles& files)
{
    TakeAdding adding;
    const FoundLesson lesson = findLesson(typedCode, files);
    if (!lesson.result.done()) {
        adding.result = lesson.result;
        return adding;
    }
    const std::string& code = lesson.code;
    const std::string extension = storedVideoExtension(video);
    if (extension.empty()) {
        adding.result = IntakeResult::refused("The video \"" + video.toStdString() +
                                              "\" is not of a kind lessons use (.mpg .mpeg .vob .ts .mts .m2ts "
                                              ".mp4 .m4v .mkv .webm .mov .avi)");
        return adding;
    }
    // A take is a video: it opens with a picture track and a length.
    if (const VideoInspection inspection = inspectLessonVideo(video); !inspection.refusal.empty()) {
        adding.result = IntakeResult::refused(inspection.refusal);
        return adding;
    }

    // Lined up from the file as given, while nothing of it is in av/ yet.
    const TakeAlignment alignment = alignTake(lessonVideoFile(code, files).value_or(std::string()), localPath(video));
    if (alignment.outcome == TakeAlignment::Outcome::linedUp) {
        adding.take.linedUp = true;
        // Seconds become whole milliseconds, rounded to the nearest: 1.2346 s gives 1235.
        adding.take.offsetMs = std::lround(alignment.offsetSeconds * 1000);
        if (std::labs(adding.take.offsetMs) > largestTakeOffsetMs) {
            adding.take.linedUp = false;
            adding.take.offsetMs = 0;
            adding.notLinedUp = "the offset found is beyond ten hours";
        }
    } else {
        adding.notLinedUp = alignment.reason.empty() ? "the sound cannot be read" : alignment.reason;
    }

    // Copied to a temporary beside the takes, then numbered and put in place
    // under the library lock, so two adds at once never take one number.
    removeStaleTemporaryFiles(files.mediaFolder);
    // The final name needs a number, which is not known until the lock is held, so the temporary's
    // name carries none. It lies in the same folder as the target, so the later rename need not
    // cross file systems.
    const std::string temporary = temporaryNameFor(files.mediaFolder + mediaName(code) + ".take" + extension);
    if (IntakeResult copied = copyToTemporary(localPath(video), temporary, {}); !copied.done()) {
        adding.result = copied;
        return adding;
    }
    // Until the rename, each refusal below has to go through here, or the copied temporary would
    // stay behind.
    const auto discard = [&](IntakeResult why) {
        std::remove(temporary.c_str());
        adding.result = std::move(why);
        return adding;
    };
    // Held until the function returns, so reading the list, choosing the number, renaming and
    // writing the list are one step to other holders of the lock.
    const LibraryLock lock(files);
    if (!lock.result())
        return discard(IntakeResult::refused(lock.result().error));
    // The lesson may have gone while the take was copied.
    if (const FoundLesson still = findLesson(typedCode, files); !still.result.done())
        return discard(still.result);
    std::vector<LessonTake> takes = readTakesFile(code, files);
    // The list is ascending, so its last entry has its highest number. With takes 1 and 3 listed
    // and a file of take 5 in the folder, the new take is 6; gaps are not filled.
    int highest = takes.empty() ? 0 : takes.back().number;
    for (const int number : takeNumbersInFolder(code, files))
        highest = std::max(highest, number);
    if (highest >= mostTakeNumber)
        return discard(IntakeResult::refused("The lesson \"" + typedCode.toStdString() + "\" has its last take number"));
    adding.take.number = highest + 1;
    adding.take.fileName = takeFileName(mediaName(code), adding.take.number, extension);
    // With lessons B-9 and B-9.take1 (codes of old libraries may hold a dot),
    // B-9.take1.mp4 would be the other lesson's video.
    if (!isLessonFileName(adding.take.fileName, code, existingLessonCodes(files)))
        return discard(IntakeResult::refused("The take's name " + adding.take.fileName +
                                             " would be another lesson's file"));
    const std::string target = files.mediaFolder + adding.take.fileName;
    std::error_code error;
    // A failed check counts as an existing file, since the rename could replace whatever is there.
    if (std::filesystem::exists(target, error) || error)
        return discard(IntakeResult::refused("Cannot add the take: " + target + " is in the way"));
    std::filesystem::rename(temporary, target, error);
    if (error)
        return discard(IntakeResult::refused("Cannot put the take in place as " + target + ": " + error.message()));
    takes.push_back(adding.take);
    // The new number is above all listed ones, so appending keeps the list ascending. When the
    // list cannot be written the video is taken out again; discard would not do, as the temporary
    // no longer has its old name.
    if (const FileResult written = writeTakesFile(code, takes, files); !written) {
        std::filesystem::remove(target, error);
        adding.result = IntakeResult::refused(written.error);
        return adding;
    }
    return adding;
}

TakeListing listTakes(const QString& typedCode, const LibraryFiles& files)
{
    TakeListing listing;
    const FoundLesson lesson = findLesson(typedCode, files);
    listing.result = lesson.result;
    // Only the list is read, without the lock, so a take's file that is in the folder but not
    // listed does not appear.
    if (lesson.result.done())
        listing.takes = readTakesFile(lesson.code, files);
    return listing;
}

IntakeResult removeTake(const QString& typedCode, int number, const LibraryFiles& files)
{
    const LibraryLock lock(files);
    if (!lock.result())
        return IntakeResult::refused(lock.result().error);
    // Looked up once, unlike in addTake, because the lock is already held.
    const FoundLesson lesson = findLesson(typedCode, files);
    if (!lesson.result.done())
        return lesson.result;
    const std::string& code = lesson.code;
    std::vector<LessonTake> takes = readTakesFile(code, files);
    const auto listed = std::find_if(takes.begin(), takes.end(), [&](const LessonTake& t) { return t.number == number; });
    std::vector<std::string> doomed;
    const std::string name = mediaName(code);
    // Gathers each file with this number, so two that differ only in extension go together. A name
    // without a take number gives an empty optional, which equals no int.
    for (const std::string& path : lessonMediaFiles(code, files))
        if (takeNumberOf(path.substr(files.mediaFolder.size()), name) == number)
            doomed.push_back(path);
    // Either trace is enough: a line whose file is gone and a file that no line lists can both be
    // removed.
    if (listed == takes.end() && doomed.empty())
        return IntakeResult::refused("The lesson \"" + typedCode.toStdString() + "\" has no take " +
                                     std::to_string(number));
    // The line goes first: a take listed without its file would show as missing.
    if (listed != takes.end()) {
        takes.erase(listed);
        if (const FileResult written = writeTakesFile(code, takes, files); !written)
            return IntakeResult::refused(written.error);
    }
    // A file that could not be deleted is still found by its number in the folder, so the same
    // removal can be repeated. One that vanished meanwhile is no error to std::filesystem::remove.
    for (const std::string& path : doomed) {
        std::error_code error;
        std::filesystem::remove(path, error);
        if (error)
            return IntakeResult::refused("Cannot delete " + path + ": " + error.message());
    }
    return {};
}

}  // namespace kelvo
