/*
 * Makes input for robustness tests: database images and noise as byte strings in memory, and
 * pictures and videos as files on disk. The writers choose one form by kind; valid, cut and folder
 * videos are taken from a playable file named by the caller, which has to exist first. madeOnce()
 * can keep the result of a slow maker such as writeSoundOnlyVideo() in a folder that several test
 * processes share. Makers report failure through FileResult, which writePicture() and madeOnce()
 * turn into exceptions.
 */
#include "support/broken_library.h"

#include <filesystem>
#include <random>
#include <stdexcept>

#include <QProcess>
#include <QString>
#include <unistd.h>

#include "demo_library.h"
#include "library/lesson_record.h"
#include "support/temp_install_root.h"

namespace kelvo::test {

namespace fs = std::filesystem;

// Joins the records in number order, starting at 1, so record n begins at byte (n - 1) *
// LessonRecord::length. That needs record.bytes() to be exactly that long for the lessons and the
// state record alike.
std::string databaseBytes(const std::vector<RawLesson>& lessons, int listPos, const std::string& startFlag)
{
    // Without this check the loop would stop at lessonSlotCount and silently drop the remaining
    // lessons.
    if (lessons.size() > std::size_t(lessonSlotCount))
        throw std::invalid_argument("more lessons than slots");
    std::string bytes;
    bytes.reserve(std::size_t(stateRecordNumber) * LessonRecord::length);
    for (int slot = 1; slot <= lessonSlotCount; ++slot) {
        LessonRecord record;
        if (std::size_t(slot) <= lessons.size()) {
            // Slots count from 1 and the vector from 0, so slot 1 takes lessons[0].
            record.setCode(lessons[std::size_t(slot - 1)].code);
            record.setDescription(lessons[std::size_t(slot - 1)].description);
        } else {
            record.setCode(emptyMark);
        }
        bytes += record.bytes();
    }
    // Blank records fill the gap between the last slot and the state record. The state record must
    // come after the slots: a negative count would turn into a huge std::size_t.
    bytes.append(std::size_t(stateRecordNumber - lessonSlotCount - 1) * LessonRecord::length, ' ');
    LessonRecord state;
    state.setStartFlag(startFlag);
    state.setListPos(formatListPos(listPos));
    bytes += state.bytes();
    return bytes;
}

std::string noiseBytes(std::size_t count, unsigned seed)
{
    // The standard fixes the output of std::mt19937 for a given seed, so a failing input can be
    // made again on another machine. Each byte is the low eight bits of one generated number.
    std::mt19937 generator(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(generator() & 0xff);
    return bytes;
}

// The switch has no default, so a compiler can warn when a new kind lacks a name; "?" is left for
// values outside the enumeration.
const char* nameOf(PictureKind kind)
{
    switch (kind) {
    case PictureKind::Valid: return "ValidPicture";
    case PictureKind::Missing: return "MissingPicture";
    case PictureKind::ZeroBytes: return "ZeroBytePicture";
    case PictureKind::Truncated: return "TruncatedPicture";
    case PictureKind::NotAnImage: return "TextAsPicture";
    case PictureKind::Folder: return "FolderAsPicture";
    }
    return "?";
}

const char* nameOf(VideoKind kind)
{
    switch (kind) {
    case VideoKind::Valid: return "ValidVideo";
    case VideoKind::Missing: return "MissingVideo";
    case VideoKind::ZeroBytes: return "ZeroByteVideo";
    case VideoKind::Truncated: return "TruncatedVideo";
    case VideoKind::NotAVideo: return "TextAsVideo";
    case VideoKind::SoundOnly: return "SoundOnlyVideo";
    case VideoKind::Folder: return "FolderAsVideo";
    }
    return "?";
}

bool pictureLoads(PictureKind kind) { return kind == PictureKind::Valid || kind == PictureKind::Truncated; }

// SoundOnly counts as not playing, although its file is a complete stream, because it holds no
// picture.
bool videoPlays(VideoKind kind) { return kind == VideoKind::Valid || kind == VideoKind::Truncated; }

namespace {

const char* const notMedia = "These are my notes for the lesson.\r\nStep left, step right.\r\n";

// The product is rounded down: half of 1001 bytes is 500, and an empty string stays empty.
std::string firstPart(const std::string& bytes, double share)
{
    return bytes.substr(0, std::size_t(double(bytes.size()) * share));
}

}  // namespace

// Missing leaves the path untouched, so a file already there stays; the caller must start from a
// path that is free.
void writePicture(const std::string& path, PictureKind kind, const std::string& code)
{
    switch (kind) {
    case PictureKind::Valid:
        if (auto written = demo::writeLessonPicture(path, code, "Picture of " + code); !written)
            throw std::runtime_error(written.error);
        return;
    case PictureKind::Missing:
        return;
    case PictureKind::ZeroBytes:
        writeWholeFile(path, "");
        return;
    case PictureKind::Truncated: {
        // The whole picture is written first and then replaced by its first half, so the header is
        // real and the data breaks off.
        if (auto written = demo::writeLessonPicture(path, code, "Picture of " + code); !written)
            throw std::runtime_error(written.error);
        writeWholeFile(path, firstPart(readWholeFile(path), 0.5));
        return;
    }
    case PictureKind::NotAnImage:
        writeWholeFile(path, notMedia);
        return;
    case PictureKind::Folder:
        fs::create_directory(path);
        return;
    }
}

void writeVideo(const std::string& path, VideoKind kind, const std::string& playableVideo,
                const std::string& soundOnlyVideo)
{
    switch (kind) {
    case VideoKind::Valid:
        // Without overwrite_existing, copy_file() throws when the target is already there.
        fs::copy_file(playableVideo, path, fs::copy_options::overwrite_existing);
        return;
    case VideoKind::Missing:
        return;
    case VideoKind::ZeroBytes:
        writeWholeFile(path, "");
        return;
    case VideoKind::Truncated:
        writeWholeFile(path, firstPart(readWholeFile(playableVideo), 0.5));
        return;
    case VideoKind::NotAVideo:
        writeWholeFile(path, notMedia);
        return;
    case VideoKind::SoundOnly:
        fs::copy_file(soundOnlyVideo, path, fs::copy_options::overwrite_existing);
        return;
    case VideoKind::Folder:
        fs::create_directory(path);
        // The folder holds a playable video, so code that looks inside it would find one. This
        // copy does not overwrite: a second call on the same path throws.
        fs::copy_file(playableVideo, fs::path(path) / "inside.mpg");
        return;
    }
}

// The sound is a sine tone generated by ffmpeg itself, so no input file is needed. The duration is
// passed with two decimals, 1.5 as "1.50", and -y replaces an existing file without asking.
FileResult writeSoundOnlyVideo(const std::string& path, double seconds)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-y", "-hide_banner", "-loglevel", "error", "-nostdin", "-f", "lavfi", "-i",
                  QStringLiteral("sine=frequency=440:sample_rate=44100:duration=%1").arg(seconds, 0, 'f', 2), "-c:a",
                  "mp2", "-b:a", "128k", "-f", "mpeg", QString::fromStdString(path)});
    if (!ffmpeg.waitForStarted(10000))
        return FileResult::failure("Cannot start ffmpeg: " + ffmpeg.errorString().toStdString());
    ffmpeg.waitForFinished(60000);
    // Both values are checked because the exit code means nothing after a crash.
    if (ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0)
        return FileResult::failure("ffmpeg failed for " + path + ": " + ffmpeg.readAllStandardError().toStdString());
    return {};
}

std::string madeOnce(const std::string& folder, const std::string& name,
                     const std::function<FileResult(const std::string& path)>& make)
{
    fs::create_directories(folder);
    const fs::path path = fs::path(folder) / name;
    // An existing file is returned without calling make, so a changed maker has no effect until
    // the old file is deleted.
    if (fs::exists(path))
        return path.string();
    // Test processes run side by side: none may read a half-written file.
    const fs::path partial = fs::path(folder) / ("partial-" + std::to_string(::getpid()) + "-" + name);
    // When make fails, nothing appears under the final name, and a later call tries again.
    if (auto made = make(partial.string()); !made)
        throw std::runtime_error(made.error);
    // Both names are in one folder, so the rename stays within one file system and the file
    // appears whole. If two processes made it at once, the later rename replaces the earlier file
    // with another complete one.
    fs::rename(partial, path);
    return path.string();
}

}  // namespace kelvo::test
