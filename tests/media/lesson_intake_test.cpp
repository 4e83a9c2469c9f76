// Adding lessons on the real engine: today's HD video and the MPEG-1 lesson
// go into av/ byte for byte with a picture taken from the video, in the first
// empty slot; every refusal and a cancel leave the library as it was; packs
// carry lessons to another library unchanged.
#include <gtest/gtest.h>

#include <filesystem>

#include <QImage>
#include <QProcess>

#include "intake/lesson_intake.h"
#include "intake/lesson_pack.h"
#include "library/lesson_files.h"
#include "library/lesson_record.h"
#include "media_fixture.h"
#include "support/frame_number.h"
#include "support/temp_install_root.h"
#include "support/test_videos.h"

namespace kelvo {
namespace {

// The paths go in by position, the database first, so their order has to match the fields of
// LibraryFiles. This builds only names: no file is made here, and a test that writes no database
// starts from a library that has none.
LibraryFiles filesOf(const test::TempInstallRoot& root)
{
    return {root.file("wd/wd.ddt"), root.file("wd/wc.ddt"), root.file("wd/we.ddt"), root.file("av/")};
}

// Builds the bytes one slot should hold. The code and description are set over `head`, so whatever
// else `head` carries stays in the record. Records joined end to end make a database: slot n
// starts at (n - 1) * LessonRecord::length. A slot with the code "1" counts as empty, whatever its
// description.
std::string record(std::string_view code, std::string_view description, std::string_view head = "")
{
    LessonRecord r = LessonRecord::fromBytes(head);
    r.setCode(code);
    r.setDescription(description);
    return std::string(r.bytes());
}

// A file that holds sound and no picture.
std::string soundOnlyFile(const std::string& folder)
{
    const std::string path = folder + "sound-only.mp4";
    if (!test::fileExists(path)) {
        QProcess ffmpeg;
        ffmpeg.start("ffmpeg", {"-loglevel", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:duration=2",
                                "-c:a", "aac", QString::fromStdString(path)});
        // waitForFinished gives false when ffmpeg did not start or ran past 30 seconds; the exit
        // code counts only after a finished run.
        EXPECT_TRUE(ffmpeg.waitForFinished(30000) && ffmpeg.exitCode() == 0);
    }
    return path;
}

struct AddCase {
    const char* name;
    // A function and not a path, so the video is fetched when the test runs and not while the
    // table is being registered.
    std::function<std::string()> video;
    const char* storedAs;  // extension in av/
    QSize upright;
    // The video's whole frame count; the picture is expected at a tenth of it.
    int frames;
};

// Lets GoogleTest name the case in its messages instead of dumping the struct's bytes.
std::ostream& operator<<(std::ostream& out, const AddCase& c) { return out << c.name; }

class AddsAVideo : public ::testing::TestWithParam<AddCase> {};

TEST_P(AddsAVideo, CopiesItAndTakesThePictureFromATenthOfItsLength)
{
    const AddCase& c = GetParam();
    const std::string source = c.video();
    test::TempInstallRoot root;
    const LibraryFiles files = filesOf(root);

    // The empty fourth field gives no picture, so addLesson has to take one from the video; the
    // empty second argument passes no progress callback.
    const IntakeResult added = addLesson({QString::fromStdString(source), "B-7", "Waltz basics", {}}, {}, files);
    ASSERT_TRUE(added.done()) << added.reason;
    EXPECT_EQ(added.slot, 1);

    const std::string stored = root.file(std::string("av/B-7") + c.storedAs);
    // The whole folder is compared, so a temporary file left behind by the copy fails the test
    // too.
    EXPECT_EQ(test::filesIn(root.file("av")), (std::vector<std::string>{"B-7.jpg", std::string("B-7") + c.storedAs}));
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both videos' bytes on a mismatch.
    EXPECT_TRUE(test::readWholeFile(stored) == test::readWholeFile(source)) << "the video is copied byte for byte";
    const QImage picture(QString::fromStdString(root.file("av/B-7.jpg")));
    ASSERT_EQ(picture.size(), QSize(640, 480));
    // The picture is 640 x 480 whatever the video's shape, 16:9 for the HD one, so the reader of
    // the frame number is also given the video's own size.
    const std::optional<int> frame = test::frameNumberIn(picture, c.upright);
    ASSERT_TRUE(frame.has_value()) << "the picture shows a frame of the video, fitted";
    // For the 100 frames of the MPEG-1 lesson this is frame 10, with 9 and 11 accepted as well.
    EXPECT_NEAR(*frame, c.frames / 10, 1);

    // The database did not exist before; it now holds exactly one record, with nothing added for
    // the unused slots.
    EXPECT_EQ(test::readWholeFile(files.database), record("B-7", "Waltz basics"));
    const LessonListing listing = listLessons(files);
    ASSERT_EQ(listing.lessons.size(), 1u);
    EXPECT_EQ(listing.lessons[0].code, "B-7");
    EXPECT_EQ(listing.lessons[0].description, "Waltz basics");
}

INSTANTIATE_TEST_SUITE_P(Table, AddsAVideo, ::testing::Values(
    AddCase{"full_hd_mp4", [] { return test::todaysVideo(test::TestVideo::fullHdMp4); }, ".mp4", QSize(1920, 1080),
            test::testVideoInfo(test::TestVideo::fullHdMp4).frames},
    AddCase{"mpeg1_program_stream", [] { return test::lessonVideo(4.0); }, ".mpg", QSize(352, 288), 100}),
    [](const auto& info) { return std::string(info.param.name); });

// Slots 2 and 4 are both empty here, so this also shows that the lower one wins. Slot 2 still has
// the description "old words": the code alone makes it empty.
TEST(AddLesson, GoesIntoTheFirstEmptySlotAndChangesNoOtherByte)
{
    test::TempInstallRoot root;
    const LibraryFiles files = filesOf(root);
    // Slot 2 is empty; its spare, startFlag and listPos stay as they were.
    const std::string before = record("A-0", "First") + record("1", "old words", "x1234abcd") +
                               record("C-3", "Third") + record("1", "");
    test::writeWholeFile(files.database, before);

    const IntakeResult added =
        addLesson({QString::fromStdString(test::lessonVideo(4.0)), "B-2", "Second", {}}, {}, files);
    ASSERT_TRUE(added.done()) << added.reason;
    EXPECT_EQ(added.slot, 2);
    std::string expected = before;
    // Slot 2 starts one record length into the file. Its expected record is built on the same head
    // bytes as before, so an add that wrote a fresh record would fail here.
    expected.replace(LessonRecord::length, LessonRecord::length, record("B-2", "Second", "x1234abcd"));
    EXPECT_EQ(test::readWholeFile(files.database), expected);
    // After an add the scratch copy holds the same bytes as the database, not the state before it.
    EXPECT_EQ(test::readWholeFile(files.scratchCopy), expected);
}

// A killed add can leave a finished video with no record. The next add of
// the code, in another container, clears it: otherwise the .mpg would be
// found first and the lesson would play the leftover.
TEST(AddLesson, ClearsWhatAKilledAddOfTheCodeLeft)
{
    test::TempInstallRoot root;
    const LibraryFiles files = filesOf(root);
    // The code C-1.5 starts with "C-1.", just as the files of C-1 do. Clearing by that prefix
    // would take the picture of a lesson that is still in the library.
    test::writeWholeFile(files.database, record("A-0", "First") + record("C-1.5", "Kept"));
    // The leftover is a real, playable video, and no record in the database names C-1.
    test::writeWholeFile(root.file("av/C-1.mpg"), test::readWholeFile(test::lessonVideo(4.0)));
    test::writeWholeFile(root.file("av/C-1.5.jpg"), "the picture of C-1.5");

    const std::string source = test::todaysVideo(test::TestVideo::h264Mp4);
    const IntakeResult added = addLesson({QString::fromStdString(source), "C-1", "One", {}}, {}, files);
    ASSERT_TRUE(added.done()) << added.reason;
    // The lookup has to find the new .mp4, which it can do only once the .mpg is gone.
    EXPECT_EQ(lessonVideoFile("C-1", files), root.file("av/C-1.mp4"));
    EXPECT_TRUE(test::readWholeFile(root.file("av/C-1.mp4")) == test::readWholeFile(source));
    EXPECT_EQ(test::filesIn(root.file("av")), (std::vector<std::string>{"C-1.5.jpg", "C-1.jpg", "C-1.mp4"}));
}

// In a library whose slot 1 is empty the lesson goes where the lesson
// window's load looks for the next lesson: FirstFreeSlot, from slot 2 up.
TEST(AddLesson, TakesFirstFreeSlotWhenSlotOneIsEmpty)
{
    test::TempInstallRoot root;
    const LibraryFiles files = filesOf(root);
    // Slots 1 and 3 are empty and slot 2 is taken, so the lesson goes to slot 3. Slot 1 is used
    // when there is no database at all, as in AddsAVideo.
    test::writeWholeFile(files.database, record("1", "") + record("B-1", "Second") + record("1", ""));

    const IntakeResult added =
        addLesson({QString::fromStdString(test::lessonVideo(4.0)), "C-1", "Third", {}}, {}, files);
    ASSERT_TRUE(added.done()) << added.reason;
    EXPECT_EQ(added.slot, 3);
    EXPECT_EQ(test::readWholeFile(files.database), record("1", "") + record("B-1", "Second") + record("C-1", "Third"));
}

struct RefusalCase {
    const char* name;
    // Gets the test's scratch folder, with its closing slash, so that a case can make its own
    // input file there.
    std::function<std::string(const std::string& folder)> video;
    QString code, description;
    std::function<std::string(const std::string& folder)> picture;  // null: none given
    // A part of the reason, not the whole sentence: the rest of the wording may change without
    // breaking the case.
    const char* reasonPart;
};

std::ostream& operator<<(std::ostream& out, const RefusalCase& c) { return out << c.name; }

class AddRefusals : public ::testing::TestWithParam<RefusalCase> {};

// A valid video for the cases whose fault lies in the code, the description or the picture, so
// that the refusal cannot come from the video. It needs no scratch file and ignores the folder.
std::string mpeg(const std::string&) { return test::lessonVideo(4.0); }

TEST_P(AddRefusals, SayWhyAndChangeNothing)
{
    const RefusalCase& c = GetParam();
    test::TempInstallRoot root;
    const LibraryFiles files = filesOf(root);
    const std::string before = record("A-0", "First") + record("1", "");
    test::writeWholeFile(files.database, before);
    test::writeWholeFile(root.file("av/A-0.jpg"), "picture");
    // The root itself, outside av/ and wd/: the input files made here do not show in the folder
    // listings compared below.
    const std::string scratch = root.file("");

    LessonToAdd lesson{QString::fromStdString(c.video(scratch)), c.code, c.description, {}};
    // Calling an empty std::function throws, so a case without a picture leaves the field empty.
    if (c.picture)
        lesson.picture = QString::fromStdString(c.picture(scratch));
    const IntakeResult result = addLesson(lesson, {}, files);
    EXPECT_EQ(result.outcome, IntakeOutcome::Refused);
    EXPECT_NE(result.reason.find(c.reasonPart), std::string::npos) << result.reason;
    EXPECT_EQ(test::readWholeFile(files.database), before);
    EXPECT_EQ(test::filesIn(root.file("av")), std::vector<std::string>{"A-0.jpg"});
    // A refusal must come before the scratch copy is written: wd/ holds only the database the test
    // put there.
    EXPECT_EQ(test::filesIn(root.file("wd")), std::vector<std::string>{"wd.ddt"});
}

// Each row has one fault and is otherwise valid, so the reason found belongs to that fault. The
// code "a-0" differs from the stored "A-0" only in case, and its reason has to mention the level
// letter.
INSTANTIATE_TEST_SUITE_P(Table, AddRefusals, ::testing::Values(
    RefusalCase{"code_taken_in_other_case", mpeg, "a-0", "x", {}, "level letter"},
    RefusalCase{"code_taken", mpeg, "A-0", "x", {}, "is taken by the lesson \"A-0\""},
    RefusalCase{"description_with_line_break", mpeg, "B-1", "one\ntwo", {}, "line break"},
    RefusalCase{"sound_only", soundOnlyFile, "B-1", "x", {}, "has no picture track"},
    RefusalCase{"not_a_video",
                [](const std::string& folder) {
                    // The name ends in .mp4, a kind lessons use, so the refusal has to come from
                    // opening the contents.
                    test::writeWholeFile(folder + "notes.mp4", std::string(5000, 'x'));
                    return folder + "notes.mp4";
                },
                "B-1", "x", {}, "does not open as a video"},
    RefusalCase{"missing_video", [](const std::string& folder) { return folder + "gone.mp4"; }, "B-1", "x", {},
                "no such readable file"},
    RefusalCase{"container_lessons_do_not_use",
                [](const std::string& folder) {
                    // The contents are a good lesson video; only the name's extension is wrong,
                    // and that alone has to be enough for a refusal.
                    std::filesystem::copy_file(test::lessonVideo(4.0), folder + "lesson.wmv");
                    return folder + "lesson.wmv";
                },
                "B-1", "x", {}, "not of a kind lessons use"},
    RefusalCase{"picture_that_is_no_image", mpeg, "B-1", "x",
                [](const std::string& folder) {
                    test::writeWholeFile(folder + "cover.png", "not an image");
                    return folder + "cover.png";
                },
                "cannot be read as an image"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AddLesson, AFullLibraryIsRefused)
{
    test::TempInstallRoot root;
    const LibraryFiles files = filesOf(root);
    std::string full;
    // Slots count from 1. The descriptions are empty, yet each slot is taken, because its code is
    // not "1".
    for (int slot = 1; slot <= lessonSlotCount; ++slot)
        full += record("A-" + std::to_string(slot), "");
    test::writeWholeFile(files.database, full);
    const IntakeResult result =
        addLesson({QString::fromStdString(test::lessonVideo(4.0)), "B-1", "x", {}}, {}, files);
    EXPECT_EQ(result.outcome, IntakeOutcome::Refused);
    EXPECT_NE(result.reason.find("full"), std::string::npos) << result.reason;
    EXPECT_EQ(test::readWholeFile(files.database), full);
    EXPECT_TRUE(test::filesIn(root.file("av")).empty());
}

// The callback's answer decides whether the copy goes on. It says yes while bytes remain and no at
// the end: of 100 bytes, a report of 40 continues and one of 100 cancels. By then the whole video
// has been copied, so there is the most to clean up.
TEST(AddLesson, ACancelAtTheLastByteLeavesNothing)
{
    test::TempInstallRoot root;
    const LibraryFiles files = filesOf(root);
    const std::string source = test::todaysVideo(test::TestVideo::fullHdMp4);
    std::uint64_t seenTotal = 0, lastCopied = 0;
    const IntakeResult result = addLesson({QString::fromStdString(source), "B-1", "x", {}},
                                          [&](std::uint64_t copied, std::uint64_t total) {
                                              seenTotal = total;
                                              EXPECT_GE(copied, lastCopied);
                                              lastCopied = copied;
                                              return copied < total;
                                          },
                                          files);
    EXPECT_EQ(result.outcome, IntakeOutcome::Cancelled);
    EXPECT_EQ(seenTotal, std::filesystem::file_size(source));
    // Proves that the cancel came at the last byte; a copy that stopped earlier would leave this
    // below the total.
    EXPECT_EQ(lastCopied, seenTotal);
    EXPECT_TRUE(test::filesIn(root.file("av")).empty());
    // No database existed before the add, and a cancelled one must not create it, not even empty.
    EXPECT_FALSE(test::fileExists(files.database));
}

TEST(LessonPack, ExportThenImportIntoAnEmptyLibraryGivesTheSameLessonsAndBytes)
{
    test::TempInstallRoot from;
    const LibraryFiles source = filesOf(from);
    // The é makes the description go through the pack as more than plain ASCII.
    ASSERT_TRUE(addLesson({QString::fromStdString(test::lessonVideo(4.0)), "C-1", "Caf\u00e9 walk", {}}, {}, source)
                    .done());
    ASSERT_TRUE(addLesson({QString::fromStdString(test::todaysVideo(test::TestVideo::fullHdMp4)), "A-2", "Turns", {}},
                          {}, source)
                    .done());
    // These three files lie beside the video under the lesson's code. C-1 has them and A-2 has
    // none, so the pack is tried with and without them.
    test::writeWholeFile(from.file("av/C-1.txt"), "notes\r\n");
    test::writeWholeFile(from.file("av/C-1.practice"), "loop 3 9");
    test::writeWholeFile(from.file("av/C-1.beats"), "kelvo beats 1\ncounts 8\none 0\n500\n1000\n");
    // Outside av/, so the pack itself does not appear when the two media folders are compared.
    const std::string pack = from.file("two.kelvo");
    // The codes are listed in slot order, C-1 in slot 1 and A-2 in slot 2, so importing them in
    // turn into an empty library should give the same slots.
    const IntakeResult exported = exportLessons({"C-1", "A-2"}, QString::fromStdString(pack), source);
    ASSERT_TRUE(exported.done()) << exported.reason;

    test::TempInstallRoot to;
    const LibraryFiles target = filesOf(to);
    const ImportReport report = importPack(QString::fromStdString(pack), target);
    ASSERT_TRUE(report.allDone()) << report.pack.reason;
    ASSERT_EQ(report.lessons.size(), 2u);
    EXPECT_EQ(listLessons(target).lessons.size(), 2u);
    // Each std::pair copies its two entries out of the listings, which are temporaries and are
    // gone before the loop body runs.
    for (const auto& [lesson, copy] : {std::pair{listLessons(source).lessons[0], listLessons(target).lessons[0]},
                                       std::pair{listLessons(source).lessons[1], listLessons(target).lessons[1]}}) {
        EXPECT_EQ(copy.slot, lesson.slot);
        EXPECT_EQ(copy.code, lesson.code);
        EXPECT_EQ(copy.description, lesson.description);
    }
    EXPECT_EQ(test::filesIn(to.file("av")), test::filesIn(from.file("av")));
    for (const std::string& name : test::filesIn(from.file("av")))
        EXPECT_TRUE(test::readWholeFile(to.file("av/" + name)) == test::readWholeFile(from.file("av/" + name))) << name;

    // Again: each lesson's code is taken now, each is refused and reported, nothing changes.
    const std::string database = test::readWholeFile(target.database);
    const ImportReport again = importPack(QString::fromStdString(pack), target);
    // The report keeps two levels apart: the pack was read without trouble, while each lesson
    // carries its own refusal. A caller that looks only at `pack` would miss the refusals.
    EXPECT_TRUE(again.pack.done());
    ASSERT_EQ(again.lessons.size(), 2u);
    for (const ImportedLesson& lesson : again.lessons)
        EXPECT_NE(lesson.result.reason.find("is taken"), std::string::npos) << lesson.result.reason;
    EXPECT_EQ(test::readWholeFile(target.database), database);
    EXPECT_EQ(test::filesIn(to.file("av")), test::filesIn(from.file("av")));
}

}  // namespace
}  // namespace kelvo
