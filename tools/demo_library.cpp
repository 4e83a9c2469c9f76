/*
 * Builds a lesson library on disk from a list of lessons. writeDemoLibrary creates the folders,
 * puts the database together in memory and writes it, then writes each lesson's files under its
 * trimmed code, and finally the error sound and the readme. The first FileResult that reports a
 * failure ends the run, and what was written before it stays. The beat grids come from
 * lessonMusic, which also makes the sound under the videos, so the stored counts fit what is
 * heard.
 */
#include "demo_library.h"

#include "error_sound_wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <utility>

#include <QFont>
#include <QImage>
#include <QPainter>

#include "platform/code_page.h"
#include "library/beat_grid_file.h"
#include "library/lesson_record.h"
#include "library/record_file.h"

namespace kelvo::demo {

namespace fs = std::filesystem;

// The texts are Windows-1252 bytes. A hex escape takes in all the hex digits that follow it, so an
// accented letter directly before a letter from a to f would need the string split in two.
std::vector<DemoLesson> standardLessons()
{
    // Unsorted on purpose, so the sort has work to do, and in slots 1 to 12
    // without a gap, as the list needs them (entry i shows slot i + 1).
    return {
        {1, "C-1", "Natural turn: the first half, counted slowly", 5.0, ""},
        {2, "A-0", "Welcome: posture, hold and frame", 4.0,
         "Shoulders down, elbows up.\r\nLook over the partner's right shoulder.\r\n"},
        {3, "B-2m", "Box step, leader's part", 4.0, "Start on the left foot.\r\n"},
        {4, "A-1", "Walking forward and back in time", 3.0, ""},
        {5, "E-1", "Cha-cha-ch\xE1: the chass\xE9 on 4 and 1", 6.0, ""},
        {6, "B-2w", "Box step, follower's part", 4.0, ""},
        {7, "D-3", "Promenade position and the link", 5.0, "Keep the frame wide in promenade.\r\n"},
        {8, "G-2", "Spin turn with rise and fall", 7.0, ""},
        {9, "F-1", "Rumba walks and the Cuban motion", 5.0, ""},
        {10, "A-2", "Rise and fall on the counts 1, 2, 3", 3.0, ""},
        {11, "I-1", "Showcase routine, all figures together", 8.0, ""},
        {12, "H-4m", "Telemark, leader's footwork", 6.0, ""},
    };
}

// These slots follow the twelve of standardLessons; if that list grows, they must move up, or they
// would replace its records.
std::vector<DemoLesson> todaysLessons()
{
    return {
        {13, "D-4", "Whisk and chass\xE9, filmed in HD", 8.0, "", LessonForm::hd},
        {14, "E-2", "Cha-cha-ch\xE1 basic, filmed upright on a phone", 4.0, "", LessonForm::phone},
    };
}

namespace {

// The video of a lesson in today's form; the extension names its container.
std::pair<std::string, VideoRecipe> todaysVideo(const DemoLesson& lesson)
{
    VideoRecipe recipe;
    // The dance is chosen from the first letter of this code, so writeKnownBeats must be given the
    // same code to arrive at the same music.
    recipe.code = std::string(trimCode(lesson.code));
    recipe.seconds = lesson.seconds;
    recipe.audio = AudioCodec::aac;
    recipe.music = true;
    if (lesson.form == LessonForm::phone) {
        recipe.width = 1080;
        recipe.height = 1920;
        recipe.rate = 30;
        recipe.phoneRotation = true;
        return {".mov", recipe};
    }
    recipe.width = 1920;
    recipe.height = 1080;
    recipe.rate = 25;
    // 250 frames at 25 a second are 10 s, so an HD lesson of 8 s has just its opening key frame.
    recipe.keyFrameInterval = 250;
    return {".mp4", recipe};
}

// The grid of the music the demo put under a lesson, as it was made: the
// program need not find it, and the demo's counts are right from the start.
FileResult writeKnownBeats(const std::string& code, double seconds, const LibraryFiles& files)
{
    // Makes the music a second time instead of passing it along. Tempo and first beat do not
    // depend on the length, so the times agree with the video's sound even though writeVideo makes
    // that slightly shorter.
    const DanceTrack music = lessonMusic(code, seconds);
    // Music too short for a grid counts as success, and no grid file is written.
    if (music.beats.size() < 2 || music.ones.empty())
        return {};
    BeatGrid grid;
    grid.beats = music.beats;
    grid.countsPerCycle = music.countsPerCycle;
    // An index into beats, not a time. Comparing doubles exactly works here because makeDanceTrack
    // puts the very same value in both lists.
    grid.firstOne = int(std::find(music.beats.begin(), music.beats.end(), music.ones.front()) - music.beats.begin());
    return writeBeatGridFile(code, StoredBeats::of(grid), files);
}

std::string folderOf(const std::string& path) { return fs::path(path).parent_path().string(); }

const char* const demoReadme =
    "Tarvello Kestrova - dance lessons on video\r\n"
    "==========================================\r\n"
    "\r\n"
    "Choose View Lessons (key V) on the main menu. Pick a lesson from the list on\r\n"
    "the right: its picture, code and description appear. The buttons along the\r\n"
    "bottom play the video once, pause, step back or forward, mute, play in slow\r\n"
    "motion or full screen (Esc leaves full screen), repeat one lesson or play all\r\n"
    "lessons in turn. The notes button keeps your own notes for each lesson.\r\n"
    "The sort button orders the lessons by level, A to I.\r\n";

QColor levelColour(char level)
{
    static const QColor colours[] = {QColor(0x1f, 0x4e, 0x9a), QColor(0x2a, 0x7a, 0x3b), QColor(0x9a, 0x4a, 0x1f),
                                     QColor(0x6a, 0x2a, 0x8a), QColor(0xb0, 0x2a, 0x3a), QColor(0x1f, 0x7a, 0x7a),
                                     QColor(0x7a, 0x6a, 0x1f), QColor(0x3a, 0x3a, 0x6a), QColor(0x8a, 0x1f, 0x5a)};
    const int index = (level >= 'A' && level <= 'I') ? level - 'A' : 0;
    return colours[index];
}

}  // namespace

// Drawing text with Qt needs a running QGuiApplication, so the caller must have created one.
FileResult writeLessonPicture(const std::string& path, const std::string& code, const std::string& description)
{
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(levelColour(code.empty() ? 'A' : code.front()));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 4));
    painter.drawRoundedRect(QRectF(8, 8, 304, 224), 14, 14);
    QFont big(QStringLiteral("Liberation Sans"));
    // Sizes in pixels rather than points keep the text independent of the screen's resolution
    // setting.
    big.setPixelSize(64);
    big.setBold(true);
    painter.setFont(big);
    painter.drawText(QRect(16, 24, 288, 90), Qt::AlignCenter, fromAnsi(code));
    QFont small(QStringLiteral("Liberation Sans"));
    small.setPixelSize(20);
    painter.setFont(small);
    painter.drawText(QRect(24, 120, 272, 100), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, fromAnsi(description));
    // Painting has to be finished before the image is saved.
    painter.end();
    if (!image.save(QString::fromStdString(path), "JPEG", 88))
        return FileResult::failure("Cannot write picture " + path);
    return {};
}

FileResult writeDemoLibrary(const std::string& rootFolder, const DemoOptions& options)
{
    const fs::path root(rootFolder);
    std::error_code error;
    for (const char* folder : {"wd", "av", "wv"}) {
        // A folder that already exists is not an error, so the library can be written again over
        // an earlier one.
        fs::create_directories(root / folder, error);
        if (error)
            return FileResult::failure("Cannot create " + (root / folder).string() + ": " + error.message());
    }
    auto lessons = options.lessons.empty() ? standardLessons() : options.lessons;
    // Only joins the standard set; a caller's own list may already use slots 13 and 14.
    if (options.todaysLessons && options.lessons.empty())
        for (auto& lesson : todaysLessons())
            lessons.push_back(std::move(lesson));

    // The database: every slot written, empty slotRecords with the empty mark, then the state record.
    std::string database;
    database.reserve(std::size_t(stateRecordNumber) * LessonRecord::length);
    std::vector<LessonRecord> slotRecords(lessonSlotCount);
    for (auto& slot : slotRecords)
        slot.setCode(emptyMark);
    for (const auto& lesson : lessons) {
        // Slots count from 1, the vector from 0. A slot outside the range, such as 0, makes at()
        // throw instead of returning a FileResult. If two lessons name the same slot, the later
        // one wins.
        LessonRecord& record = slotRecords.at(std::size_t(lesson.slot - 1));
        record.setCode(lesson.code);
        record.setDescription(lesson.description);
    }
    for (const auto& slot : slotRecords)
        database += slot.bytes();
    LessonRecord state;
    state.setStartFlag(options.startFlag);
    state.setListPos(formatListPos(options.listPos));
    // Blank records fill the gap after the lesson slots, so that the state record lands exactly at
    // stateRecordNumber. The total is then stateRecordNumber records, the size reserved above.
    database.append(std::size_t(stateRecordNumber - lessonSlotCount - 1) * LessonRecord::length, ' ');
    database += state.bytes();
    if (auto written = replaceFileContents((root / "wd" / "wd.ddt").string(), database); !written)
        return written;

    for (const auto& lesson : lessons) {
        const std::string code(trimCode(lesson.code));
        // The common start of the lesson's file names, which differ only in extension; two lessons
        // with the same trimmed code would overwrite each other's files.
        const std::string base = (root / "av" / code).string();
        if (options.pictures)
            if (auto written = writeLessonPicture(base + ".jpg", code, lesson.description); !written)
                return written;
        if (options.videos && lesson.form == LessonForm::mpeg1)
            if (auto written = writeLessonVideo(base + ".mpg", code, lesson.seconds); !written)
                return written;
        if (options.videos && lesson.form != LessonForm::mpeg1) {
            const auto [extension, recipe] = todaysVideo(lesson);
            if (auto written = writeVideo(base + extension, recipe); !written)
                return written;
        }
        if (!lesson.notes.empty())
            if (auto written = replaceFileContents(base + ".txt", lesson.notes); !written)
                return written;
        // Without videos there is no music for a grid to describe, so none is written.
        if (options.videos)
            if (auto written = writeKnownBeats(code, lesson.seconds, LibraryFiles::under(root.string() + "/")); !written)
                return written;
    }
    if (auto written = replaceFileContents((root / "wv" / "ono.wav").string(), errorSoundWav()); !written)
        return written;
    return replaceFileContents((root / "readme.txt").string(), demoReadme);
}

}  // namespace kelvo::demo
