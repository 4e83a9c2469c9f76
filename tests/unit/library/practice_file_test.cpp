/*
 * Checks the text file av/<code>.practice, which keeps a lesson's practice tools, both as exact
 * bytes and as settings read back. One table writes settings, compares the bytes and reads them
 * again; the other feeds in damaged bytes, which the parser must refuse and the file reader must
 * turn into default settings. Single tests then cover line ends, missing files, codes that lead
 * out of the folder, the lesson code A-0 and deletion. Whatever touches the disk runs under a
 * temporary install root, which has to exist before the first read or write.
 */
#include <gtest/gtest.h>

#include "library/lesson_deletion.h"
#include "library/practice_file.h"
#include "library_fixture.h"
#include "support/temp_install_root.h"

namespace kelvo {
namespace {

// Other library tests also define a KeptCase. The unnamed namespace keeps each one local to its
// own source file, so they do not clash when linked together.
struct KeptCase {
    const char* name;
    PracticeSettings settings;
    std::string bytes;
};

// Makes a failing row show its name instead of the struct's bytes.
std::ostream& operator<<(std::ostream& out, const KeptCase& c) { return out << c.name; }

// The root belongs to the fixture, so each row starts from a fresh folder.
class PracticeRoundTrip : public ::testing::TestWithParam<KeptCase> {
protected:
    test::TempInstallRoot root;
};

TEST_P(PracticeRoundTrip, WritesTheseBytesAndReadsTheSameToolsBack)
{
    const KeptCase& c = GetParam();
    // An ASSERT, because the checks below mean nothing if the file was not written.
    ASSERT_TRUE(writePracticeFile("B-1", c.settings));
    EXPECT_EQ(test::readWholeFile(root.file("av/B-1.practice")), c.bytes);
    EXPECT_EQ(readPracticeFile("B-1"), c.settings);
    // The folder must hold the finished file and nothing else, so a leftover from writing would
    // fail here.
    EXPECT_EQ(test::filesIn(root.file("av")), std::vector<std::string>{"B-1.practice"});
}

// Mirror and speed are written in every row, while the other lines appear when they differ from
// the default. Count-in is on by default, so counts_on writes just "counts yes", and switching it
// off adds "count-in no". A left position of 0 is still written, since 0 ms differs from no
// position. The take rows set fields by name in a lambda, which avoids spelling out every field
// before them.
INSTANTIATE_TEST_SUITE_P(Table, PracticeRoundTrip, ::testing::Values(
    KeptCase{"all_off", {}, "kelvo practice 1\nmirror no\nspeed 1\n"},
    KeptCase{"mirror_and_slow", {true, 0.6, std::nullopt, std::nullopt}, "kelvo practice 1\nmirror yes\nspeed 0.6\n"},
    KeptCase{"fastest", {false, 1.25, std::nullopt, std::nullopt}, "kelvo practice 1\nmirror no\nspeed 1.25\n"},
    KeptCase{"loop_and_left_at", {false, 0.8, PracticeLoop{12400, 15000}, 83040L},
             "kelvo practice 1\nmirror no\nspeed 0.8\nloop 12400 15000\nleft 83040\n"},
    KeptCase{"left_at_only", {false, 1.0, std::nullopt, 0L}, "kelvo practice 1\nmirror no\nspeed 1\nleft 0\n"},
    KeptCase{"counts_on", {false, 1.0, std::nullopt, std::nullopt, true, true},
             "kelvo practice 1\nmirror no\nspeed 1\ncounts yes\n"},
    KeptCase{"counts_without_count_in", {false, 1.0, std::nullopt, 5000L, true, false},
             "kelvo practice 1\nmirror no\nspeed 1\ncounts yes\ncount-in no\nleft 5000\n"},
    KeptCase{"take_side_by_side",
             [] { PracticeSettings s; s.takeView = TakeView::sideBySide; return s; }(),
             "kelvo practice 1\nmirror no\nspeed 1\nview side\n"},
    KeptCase{"take_picked_as_a_ghost",
             [] { PracticeSettings s; s.mirrored = true; s.takeView = TakeView::ghost; s.take = 2; s.leftAtMs = 700; return s; }(),
             "kelvo practice 1\nmirror yes\nspeed 1\nleft 700\nview ghost\ntake 2\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct DamagedCase {
    const char* name;
    std::string bytes;
};

std::ostream& operator<<(std::ostream& out, const DamagedCase& c) { return out << c.name; }

class DamagedPracticeFile : public ::testing::TestWithParam<DamagedCase> {
protected:
    test::TempInstallRoot root;
};

// Damage is all or nothing: a good "mirror yes" in a file without a speed line is dropped along
// with the rest.
TEST_P(DamagedPracticeFile, MeansNothingIsSaved)
{
    EXPECT_FALSE(practiceFromBytes(GetParam().bytes));
    test::writeWholeFile(root.file("av/C-2.practice"), GetParam().bytes);
    // The reader has no separate error result here: a damaged file gives the same default settings
    // as a missing one.
    EXPECT_EQ(readPracticeFile("C-2"), PracticeSettings{});
}

// Being a number is not enough: 0.75 is refused because it is not one of the speed steps, and a
// loop must end after it starts, so 375 250 fails. Two mirror lines that disagree spoil the file
// instead of the last one winning. The binary row passes its length, 4, because it begins with a
// zero byte and would otherwise be an empty string, the same as the first row.
INSTANTIATE_TEST_SUITE_P(Table, DamagedPracticeFile, ::testing::Values(
    DamagedCase{"empty", ""},
    DamagedCase{"other_format", "kelvo practice 2\nmirror yes\nspeed 1\n"},
    DamagedCase{"cut_off_last_line", "kelvo practice 1\nmirror yes\nspeed 0."},
    DamagedCase{"no_speed", "kelvo practice 1\nmirror yes\n"},
    DamagedCase{"speed_not_a_step", "kelvo practice 1\nmirror no\nspeed 0.75\n"},
    DamagedCase{"speed_with_junk", "kelvo practice 1\nmirror no\nspeed 0.8x\n"},
    DamagedCase{"mirror_word", "kelvo practice 1\nmirror maybe\nspeed 1\n"},
    DamagedCase{"repeated_line", "kelvo practice 1\nmirror no\nmirror yes\nspeed 1\n"},
    DamagedCase{"loop_backwards", "kelvo practice 1\nmirror no\nspeed 1\nloop 375 250\n"},
    DamagedCase{"loop_one_point", "kelvo practice 1\nmirror no\nspeed 1\nloop 250\n"},
    DamagedCase{"negative_left", "kelvo practice 1\nmirror no\nspeed 1\nleft -4\n"},
    DamagedCase{"counts_word", "kelvo practice 1\nmirror no\nspeed 1\ncounts 8\n"},
    DamagedCase{"count_in_repeated", "kelvo practice 1\nmirror no\nspeed 1\ncount-in no\ncount-in yes\n"},
    DamagedCase{"view_word", "kelvo practice 1\nmirror no\nspeed 1\nview alone\n"},
    DamagedCase{"take_zero", "kelvo practice 1\nmirror no\nspeed 1\ntake 0\n"},
    DamagedCase{"take_leading_zero", "kelvo practice 1\nmirror no\nspeed 1\ntake 02\n"},
    DamagedCase{"take_past_the_last_number", "kelvo practice 1\nmirror no\nspeed 1\ntake 10000\n"},
    DamagedCase{"unknown_line", "kelvo practice 1\nmirror no\nspeed 1\nzoom 2\n"},
    DamagedCase{"blank_line", "kelvo practice 1\n\nmirror no\nspeed 1\n"},
    DamagedCase{"binary", std::string("\0\x01\x02\n", 4)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PracticeFile, CrLfLinesReadAsWritten)
{
    // \r\n endings must not stick to the values: "yes\r" or "0.9\r" would be refused as junk.
    const auto read = practiceFromBytes("kelvo practice 1\r\nmirror yes\r\nspeed 0.9\r\nloop 2 8\r\n");
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, (PracticeSettings{true, 0.9, PracticeLoop{2, 8}, std::nullopt}));
}

TEST(PracticeFile, MissingFileAndUnsafeCodesGiveNothingSaved)
{
    test::TempInstallRoot root;
    EXPECT_EQ(readPracticeFile("D-4"), PracticeSettings{});
    EXPECT_FALSE(hasPracticeFile("D-4"));
    // Put after av/, this code would lead into wd/. The write must fail, and the two listings
    // below show that neither folder received a file.
    EXPECT_FALSE(writePracticeFile("../wd/wd", {true, 0.5, std::nullopt, std::nullopt}));
    EXPECT_EQ(test::filesIn(root.file("av")), std::vector<std::string>{});
    EXPECT_EQ(test::filesIn(root.file("wd")), std::vector<std::string>{});
}

TEST(PracticeFile, A0KeepsNothing)
{
    test::TempInstallRoot root;
    // The write reports success although nothing is stored, so a caller gets no error for A-0.
    EXPECT_TRUE(writePracticeFile("A-0", {true, 0.5, PracticeLoop{2, 8}, 40L}));
    EXPECT_FALSE(hasPracticeFile("A-0"));
    // Not even a file that came with it from elsewhere.
    test::writeWholeFile(root.file("av/A-0.practice"), "kelvo practice 1\nmirror yes\nspeed 0.5\n");
    // Reading skips the file on disk for this code and gives the defaults.
    EXPECT_EQ(readPracticeFile("A-0"), PracticeSettings{});
}

TEST(PracticeFile, GoesWithTheLessonsDeletion)
{
    test::TempInstallRoot root;
    ASSERT_TRUE(writePracticeFile("E-1", {true, 0.7, std::nullopt, std::nullopt}));
    test::writeWholeFile(root.file("av/E-1.jpg"), "picture");
    // No call here names the practice file: the deletion has to find it from the lesson code,
    // together with the picture.
    const MediaDeletion deletion = deleteLessonMediaFiles("E-1");
    ASSERT_TRUE(deletion.result);
    EXPECT_EQ(test::filesIn(root.file("av")), std::vector<std::string>{});
}

}  // namespace
}  // namespace kelvo
