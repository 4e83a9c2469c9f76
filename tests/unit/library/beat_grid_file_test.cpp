// av/<code>.beats: round trip, damaged files read as no grid, "no sound" kept
// apart from no grid, and the file going with the lesson's other files.
#include <gtest/gtest.h>

#include "library/beat_grid_file.h"
#include "library/lesson_deletion.h"
#include "support/temp_install_root.h"

namespace kelvo {
namespace {

// One row serves both directions: beats must be written as exactly these bytes, and the file then
// has to read back as the same beats.
struct KeptCase {
    const char* name;
    StoredBeats beats;
    std::string bytes;
};

// gtest uses this to print the parameter, so a failure shows the row's name instead of a raw dump
// of the struct.
std::ostream& operator<<(std::ostream& out, const KeptCase& c) { return out << c.name; }

// gtest builds a new fixture object for each row, so each row gets its own root and cannot see a
// file written by the row before.
class BeatGridRoundTrip : public ::testing::TestWithParam<KeptCase> {
protected:
    test::TempInstallRoot root;
};

TEST_P(BeatGridRoundTrip, WritesTheseBytesAndReadsTheSameBack)
{
    const KeptCase& c = GetParam();
    ASSERT_TRUE(writeBeatGridFile("B-1", c.beats));
    EXPECT_EQ(test::readWholeFile(root.file("av/B-1.beats")), c.bytes);
    EXPECT_EQ(readBeatGridFile("B-1"), c.beats);
    // Listing the whole folder also proves that the write leaves no helper file beside the
    // finished one.
    EXPECT_EQ(test::filesIn(root.file("av")), std::vector<std::string>{"B-1.beats"});
}

// Times are stored as whole milliseconds, one a line, so 1.521 s becomes 1521. The chosen times
// fall on whole milliseconds, which lets the read-back be compared for equality. The "one" line is
// a zero-based beat index: "one 2" in the first row points at the third beat, 1521.
INSTANTIATE_TEST_SUITE_P(Table, BeatGridRoundTrip, ::testing::Values(
    KeptCase{"eight_counts", StoredBeats::of({{0.52, 1.02, 1.521, 2.0}, 8, 2}),
             "kelvo beats 1\ncounts 8\none 2\n520\n1020\n1521\n2000\n"},
    KeptCase{"six_counts_from_zero", StoredBeats::of({{0, 0.69}, 6, 0}), "kelvo beats 1\ncounts 6\none 0\n0\n690\n"},
    KeptCase{"no_sound", StoredBeats::silent(), "kelvo beats 1\nno sound\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct DamagedCase {
    const char* name;
    std::string bytes;
};

std::ostream& operator<<(std::ostream& out, const DamagedCase& c) { return out << c.name; }

class DamagedBeatGrid : public ::testing::TestWithParam<DamagedCase> {
protected:
    test::TempInstallRoot root;
};

TEST_P(DamagedBeatGrid, ReadsAsNoGridYet)
{
    test::writeWholeFile(root.file("av/B-1.beats"), GetParam().bytes);
    // The parser reports damage as nullopt, while the file reader below turns the same damage into
    // the noGrid state. Both layers are checked because callers can come in through either.
    EXPECT_EQ(beatGridFromBytes(GetParam().bytes), std::nullopt);
    // Comparing the state, not just the absence of beats, matters for the no_sound_with_beats row:
    // a spoilt "no sound" file must not pass for a silent lesson.
    EXPECT_EQ(readBeatGridFile("B-1").state, StoredBeats::State::noGrid);
}

// Most rows spoil one thing in an otherwise well-formed file. The "one" index must lie below the
// counts, so "one 8" with "counts 8" fails, 7 being the last index of that cycle. The binary row
// gives its length, 15 (13 characters, the zero byte and the line end), because a string built
// from the bare literal would stop at the zero byte.
INSTANTIATE_TEST_SUITE_P(Table, DamagedBeatGrid, ::testing::Values(
    DamagedCase{"empty", ""},
    DamagedCase{"other_version", "kelvo beats 2\ncounts 8\none 0\n0\n500\n"},
    DamagedCase{"no_final_line_end", "kelvo beats 1\ncounts 8\none 0\n0\n500"},
    DamagedCase{"cut_after_the_counts", "kelvo beats 1\ncounts 8\n"},
    DamagedCase{"one_beat", "kelvo beats 1\ncounts 8\none 0\n500\n"},
    DamagedCase{"beats_out_of_order", "kelvo beats 1\ncounts 8\none 0\n500\n400\n"},
    DamagedCase{"repeated_beat", "kelvo beats 1\ncounts 8\none 0\n500\n500\n"},
    DamagedCase{"negative_time", "kelvo beats 1\ncounts 8\none 0\n-5\n500\n"},
    DamagedCase{"fraction", "kelvo beats 1\ncounts 8\none 0\n0.5\n1.0\n"},
    DamagedCase{"counts_one", "kelvo beats 1\ncounts 1\none 0\n0\n500\n"},
    DamagedCase{"counts_seventeen", "kelvo beats 1\ncounts 17\none 0\n0\n500\n"},
    DamagedCase{"one_outside_the_cycle", "kelvo beats 1\ncounts 8\none 8\n0\n500\n"},
    DamagedCase{"lines_swapped", "kelvo beats 1\none 0\ncounts 8\n0\n500\n"},
    DamagedCase{"no_sound_with_beats", "kelvo beats 1\nno sound\n0\n500\n"},
    DamagedCase{"blank_line", "kelvo beats 1\ncounts 8\none 0\n0\n\n500\n"},
    DamagedCase{"words_in_the_times", "kelvo beats 1\ncounts 8\none 0\n0\nbeat 500\n"},
    DamagedCase{"leading_zero", "kelvo beats 1\ncounts 8\none 0\n0\n0500\n"},
    DamagedCase{"plus_sign", "kelvo beats 1\ncounts 8\none 0\n0\n+500\n"},
    DamagedCase{"number_overflow", "kelvo beats 1\ncounts 8\none 0\n0\n99999999999999999999999\n"},
    DamagedCase{"binary", std::string("kelvo beats 1\0\n", 15)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BeatGridFile, WindowsLineEndsReadTheSame)
{
    // The same text with \r\n endings must parse to equal beats, so the \r may not count as junk
    // after a number.
    const auto read = beatGridFromBytes("kelvo beats 1\r\ncounts 8\r\none 1\r\n0\r\n500\r\n");
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, StoredBeats::of({{0, 0.5}, 8, 1}));
}

TEST(BeatGridFile, MissingOversizedAndUnsafeCodesAreNoGrid)
{
    test::TempInstallRoot root;
    // Nothing has been written under this root yet, so this is the missing file case. It has to
    // come before the write below.
    EXPECT_EQ(readBeatGridFile("B-1").state, StoredBeats::State::noGrid);
    // The oversized file is well formed, with ascending times 0, 500, 1000 and so on, until it
    // first exceeds 1 MiB (1 << 20 bytes). Its size is therefore the reason it is refused, not its
    // content.
    std::string big = "kelvo beats 1\ncounts 8\none 0\n";
    for (long ms = 0; big.size() <= (1 << 20); ms += 500)
        big += std::to_string(ms) + '\n';
    test::writeWholeFile(root.file("av/B-1.beats"), big);
    EXPECT_EQ(readBeatGridFile("B-1").state, StoredBeats::State::noGrid);
    // The code becomes part of a path, and "../" would lead out of av/. The path function gives
    // nullopt and the write returns false.
    EXPECT_EQ(beatGridFilePath("../B-1"), std::nullopt);
    EXPECT_FALSE(writeBeatGridFile("../B-1", StoredBeats::silent()));
}

TEST(BeatGridFile, AGridThatWouldNotReadBackIsNotWritten)
{
    test::TempInstallRoot root;
    // This good grid is what the refused writes below must leave untouched.
    ASSERT_TRUE(writeBeatGridFile("B-1", StoredBeats::of({{0, 0.5}, 8, 0})));
    // Two beats within the same millisecond, and a single beat.
    EXPECT_FALSE(writeBeatGridFile("B-1", StoredBeats::of({{0.1, 0.1002}, 8, 0})));
    EXPECT_FALSE(writeBeatGridFile("B-1", StoredBeats::of({{0.1}, 8, 0})));
    EXPECT_EQ(readBeatGridFile("B-1"), StoredBeats::of({{0, 0.5}, 8, 0}));
    // Writing "no grid" removes the file.
    ASSERT_TRUE(writeBeatGridFile("B-1", StoredBeats::none()));
    EXPECT_FALSE(test::fileExists(root.file("av/B-1.beats")));
}

TEST(BeatGridFile, IsDeletedWithTheLessonAndNoOtherLessons)
{
    test::TempInstallRoot root;
    // B-10 begins with the characters of B-1, so matching files by a bare prefix would take the
    // wrong lesson's grid too.
    for (const char* code : {"B-1", "B-10"})
        ASSERT_TRUE(writeBeatGridFile(code, StoredBeats::of({{0, 0.5}, 8, 0})));
    test::writeWholeFile(root.file("av/B-1.mpg"), "video");
    // The vectors are compared in order, so the listing must put .beats before .mpg as well as
    // hold exactly these two.
    EXPECT_EQ(lessonMediaFiles("B-1"), (std::vector<std::string>{root.file("av/B-1.beats"), root.file("av/B-1.mpg")}));
    const MediaDeletion deletion = deleteLessonMediaFiles("B-1");
    ASSERT_TRUE(deletion.result);
    EXPECT_EQ(test::filesIn(root.file("av")), std::vector<std::string>{"B-10.beats"});
}

}  // namespace
}  // namespace kelvo
