// A lesson's takes on disk: av/<code>.takes round trip, damaged files list
// no takes and leave the take files alone, and the take files' rules as a
// table (never the lesson's video, deleted with the lesson, no other lesson's).
#include <gtest/gtest.h>

#include "library/lesson_deletion.h"
#include "library/lesson_files.h"
#include "library/take_file.h"
#include "support/temp_install_root.h"

namespace kelvo {
namespace {

TEST(TakeFile, WritesOneTakeALineAndReadsTheSameBack)
{
    test::TempInstallRoot root;
    // The second value is an offset in milliseconds, written as seconds with exactly three
    // decimals. -1 has to become -0.001: whole division by 1000 gives 0 and would lose the sign.
    // The third value is written as "music" when true and "none" when false. Numbers must rise but
    // may leave gaps, as from 2 to 4.
    const std::vector<LessonTake> takes = {
        {1, 3000, true, "B-9.take1.mp4"},
        {2, 0, false, "B-9.take2.mov"},
        {4, -66667, true, "B-9.take4.mpg"},
        {5, -1, true, "B-9.take5.mkv"},
    };
    ASSERT_TRUE(writeTakesFile("B-9", takes));
    EXPECT_EQ(test::readWholeFile(root.file("av/B-9.takes")),
              "kelvo takes 1\n1\t3.000\tmusic\tB-9.take1.mp4\n2\t0.000\tnone\tB-9.take2.mov\n"
              "4\t-66.667\tmusic\tB-9.take4.mpg\n5\t-0.001\tmusic\tB-9.take5.mkv\n");
    EXPECT_EQ(readTakesFile("B-9"), takes);
    // An empty list removes the file.
    ASSERT_TRUE(writeTakesFile("B-9", {}));
    EXPECT_FALSE(test::fileExists(root.file("av/B-9.takes")));
    // A lesson without a list file reads as having no takes.
    EXPECT_TRUE(readTakesFile("B-9").empty());
}

TEST(TakeFile, AListThatWouldNotReadBackIsNotWritten)
{
    test::TempInstallRoot root;
    // This list is on disk before the refused writes, so the read further down can show that none
    // of them changed it.
    const std::vector<LessonTake> kept = {{1, 2500, true, "B-9.take1.mp4"}};
    ASSERT_TRUE(writeTakesFile("B-9", kept));
    // The numbers go down from 2 to 1, which the reader would refuse, so the writer refuses it
    // too.
    EXPECT_FALSE(writeTakesFile("B-9", {{2, 0, true, "B-9.take2.mp4"}, {1, 0, true, "B-9.take1.mp4"}}));
    EXPECT_FALSE(writeTakesFile("B-9", {{1, 0, true, "B-9.mp4"}})) << "the lesson's own video is no take";
    // The file name must carry the lesson's own code: B-10's take cannot be listed under B-9.
    EXPECT_FALSE(writeTakesFile("B-9", {{1, 0, true, "B-10.take1.mp4"}}));
    // One millisecond over the limit, with everything else valid, so the offset alone causes the
    // refusal.
    EXPECT_FALSE(writeTakesFile("B-9", {{1, largestTakeOffsetMs + 1, true, "B-9.take1.mp4"}}));
    EXPECT_EQ(readTakesFile("B-9"), kept);
    EXPECT_EQ(takesFilePath("../B-9"), std::nullopt);
    EXPECT_FALSE(writeTakesFile("../B-9", kept));
}

struct DamagedCase {
    const char* name;
    std::string bytes;
};

// gtest calls PrintTo to show a parameter, so failures name the row instead of dumping its bytes.
void PrintTo(const DamagedCase& c, std::ostream* out) { *out << c.name; }

// The fixture holds nothing; each test makes its own install root in its body.
class DamagedTakes : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedTakes, ListNoTakesAndLeaveTheFilesAlone)
{
    test::TempInstallRoot root;
    // A real take file lies beside the damaged list, to show that an unreadable list does not cost
    // the user the recording.
    test::writeWholeFile(root.file("av/B-9.take1.mp4"), "take");
    test::writeWholeFile(root.file("av/B-9.takes"), GetParam().bytes);
    EXPECT_EQ(takesFromBytes(GetParam().bytes, "B-9"), std::nullopt);
    EXPECT_TRUE(readTakesFile("B-9").empty());
    EXPECT_EQ(test::readWholeFile(root.file("av/B-9.take1.mp4")), "take");
    // Reading must not repair, rewrite or remove the damaged list either.
    EXPECT_EQ(test::readWholeFile(root.file("av/B-9.takes")), GetParam().bytes);
}

// A std::string rather than a literal, so that the rows can join it with +; two plain literals
// cannot be added.
const std::string head = "kelvo takes 1\n";

INSTANTIATE_TEST_SUITE_P(Table, DamagedTakes, ::testing::Values(
    DamagedCase{"empty", ""},
    DamagedCase{"other_version", "kelvo takes 2\n1\t3.000\tmusic\tB-9.take1.mp4\n"},
    DamagedCase{"no_final_line_end", head + "1\t3.000\tmusic\tB-9.take1.mp4"},
    DamagedCase{"numbers_out_of_order", head + "2\t0.000\tnone\tB-9.take2.mp4\n1\t0.000\tnone\tB-9.take1.mp4\n"},
    DamagedCase{"number_repeated", head + "1\t0.000\tnone\tB-9.take1.mp4\n1\t0.000\tnone\tB-9.take1.mov\n"},
    DamagedCase{"number_zero", head + "0\t0.000\tnone\tB-9.take0.mp4\n"},
    DamagedCase{"number_with_leading_zero", head + "01\t0.000\tnone\tB-9.take01.mp4\n"},
    DamagedCase{"two_decimals", head + "1\t3.00\tmusic\tB-9.take1.mp4\n"},
    DamagedCase{"no_decimals", head + "1\t3\tmusic\tB-9.take1.mp4\n"},
    DamagedCase{"plus_sign", head + "1\t+3.000\tmusic\tB-9.take1.mp4\n"},
    DamagedCase{"minus_zero", head + "1\t-0.000\tmusic\tB-9.take1.mp4\n"},
    DamagedCase{"beyond_ten_hours", head + "1\t36000.001\tmusic\tB-9.take1.mp4\n"},
    DamagedCase{"number_overflow", head + "1\t99999999999999999999999.000\tmusic\tB-9.take1.mp4\n"},
    DamagedCase{"not_lined_up_with_an_offset", head + "1\t3.000\tnone\tB-9.take1.mp4\n"},
    DamagedCase{"unknown_state", head + "1\t3.000\tbeat\tB-9.take1.mp4\n"},
    DamagedCase{"file_of_another_number", head + "1\t3.000\tmusic\tB-9.take2.mp4\n"},
    DamagedCase{"the_lessons_own_video", head + "1\t3.000\tmusic\tB-9.mp4\n"},
    DamagedCase{"another_lessons_take", head + "1\t3.000\tmusic\tB-90.take1.mp4\n"},
    DamagedCase{"a_path_out_of_av", head + "1\t3.000\tmusic\t../B-9.take1.mp4\n"},
    DamagedCase{"not_a_video_extension", head + "1\t3.000\tmusic\tB-9.take1.jpg\n"},
    DamagedCase{"spaces_for_tabs", head + "1 3.000 music B-9.take1.mp4\n"},
    DamagedCase{"a_fifth_field", head + "1\t3.000\tmusic\tB-9.take1.mp4\textra\n"},
    DamagedCase{"blank_line", head + "\n"},
    DamagedCase{"binary", std::string("kelvo takes 1\0\n", 15)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TakeFile, AnOffsetShiftedByHandIsKeptAsSuchWhetherItWasLinedUpOrNot)
{
    test::TempInstallRoot root;
    // The fifth value marks an offset set by hand and is written as "hand" in the column that
    // otherwise holds music or none. Unlike "none", it may stand with an offset other than zero,
    // and it reads back with the third value false.
    const std::vector<LessonTake> takes = {
        {1, 3040, false, "B-9.take1.mp4", true},
        {2, -40, false, "B-9.take2.mov", true},
    };
    ASSERT_TRUE(writeTakesFile("B-9", takes));
    EXPECT_EQ(test::readWholeFile(root.file("av/B-9.takes")),
              "kelvo takes 1\n1\t3.040\thand\tB-9.take1.mp4\n2\t-0.040\thand\tB-9.take2.mov\n");
    EXPECT_EQ(readTakesFile("B-9"), takes);
}

TEST(TakeFile, WindowsLineEndsReadTheSame)
{
    const auto read = takesFromBytes("kelvo takes 1\r\n1\t-4.100\tmusic\tB-9.take1.mp4\r\n", "B-9");
    ASSERT_TRUE(read);
    // The minus sign covers the whole value: -4.100 is -4100 ms, not -4000 plus 100.
    EXPECT_EQ(*read, (std::vector<LessonTake>{{1, -4100, true, "B-9.take1.mp4"}}));
}

// The take files' rules: given av/, the lesson's video, and what a deletion
// of the lesson leaves.
struct TakeFilesCase {
    const char* name;
    std::vector<std::string> files;  // in av/
    std::string video;               // lessonVideoFile("B-9")
    std::vector<std::string> left;   // in av/ after B-9's media files are deleted
};

// Shows the row's name in failures.
void PrintTo(const TakeFilesCase& c, std::ostream* out) { *out << c.name; }

class TakeFiles : public ::testing::TestWithParam<TakeFilesCase> {};

TEST_P(TakeFiles, AreNeverTheLessonsVideoAndGoWithTheLesson)
{
    const TakeFilesCase& c = GetParam();
    test::TempInstallRoot root;
    // Each file holds its own name as its content; the checks below look just at which files
    // exist.
    for (const std::string& name : c.files)
        test::writeWholeFile(root.file("av/" + name), name);
    // Checked before the deletion, while the files that the choice depends on are still there.
    EXPECT_EQ(lessonVideoFile("B-9"), root.file("av/" + c.video));
    ASSERT_TRUE(deleteLessonMediaFiles("B-9").result);
    EXPECT_EQ(test::filesIn(root.file("av")), c.left);
}

// In the first row no video exists, and the answer is still the B-9.mpg path rather than the take.
// In the last row B-90's files share the first characters of B-9, and B-9take1.mp4 has no dot
// after the code, so all three belong to other names and must survive.
INSTANTIATE_TEST_SUITE_P(Table, TakeFiles, ::testing::Values(
    TakeFilesCase{"a_take_is_not_the_missing_video", {"B-9.take1.mp4", "B-9.takes"}, "B-9.mpg", {}},
    TakeFilesCase{"takes_beside_an_mp4_video", {"B-9.mp4", "B-9.take1.mov", "B-9.take2.mpg", "B-9.takes"}, "B-9.mp4", {}},
    TakeFilesCase{"the_mpg_wins_over_an_mpg_take", {"B-9.take1.mpg", "B-9.mpg"}, "B-9.mpg", {}},
    TakeFilesCase{"other_lessons_takes_stay",
                  {"B-9.mkv", "B-9.take1.mp4", "B-90.take1.mp4", "B-90.takes", "B-9take1.mp4"}, "B-9.mkv",
                  {"B-90.take1.mp4", "B-90.takes", "B-9take1.mp4"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TakeFile, TakeNamesAndNumbers)
{
    EXPECT_EQ(takeFileName("B-9", 12, ".mov"), "B-9.take12.mov");
    // Reverses takeFileName above: the same name and code give back 12.
    EXPECT_EQ(takeNumberOf("B-9.take12.mov", "B-9"), 12);
    // The code has to match in full, so B-9's take is not one of B-90's.
    EXPECT_EQ(takeNumberOf("B-9.take12.mov", "B-90"), std::nullopt);
    // The remaining names each miss one part: no number, a picture extension, an extra .part after
    // the video extension, and no take part at all. Each gives nullopt, so an unfinished .part
    // file is not taken for a take.
    EXPECT_EQ(takeNumberOf("B-9.take.mov", "B-9"), std::nullopt);
    EXPECT_EQ(takeNumberOf("B-9.take3.jpg", "B-9"), std::nullopt);
    EXPECT_EQ(takeNumberOf("B-9.take3.mp4.part", "B-9"), std::nullopt);
    EXPECT_EQ(takeNumberOf("B-9.mp4", "B-9"), std::nullopt);
}

}  // namespace
}  // namespace kelvo
