// The current lesson's beat grid without a window or a video: what a lesson's
// grid file gives, corrections kept at once, an analysis's result taken in
// only for the lesson it was for, the counts of a count-in, and the clicks'
// sound files.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "library/beat_grid_file.h"
#include "media/count_clicks.h"
#include "player/lesson_counts.h"
#include "support/temp_install_root.h"

namespace kelvo {
namespace {

BeatGrid grid(int counts = 8) { return steadyGrid(120, 0.5, counts, 30, true); }

class Counts : public ::testing::Test {
protected:
    test::TempInstallRoot root;
    LessonCounts counts;
};

TEST_F(Counts, OpeningALessonReadsItsGridAndNothingForNone)
{
    ASSERT_TRUE(writeBeatGridFile("B-1", StoredBeats::of(grid())));
    ASSERT_TRUE(writeBeatGridFile("C-2", StoredBeats::silent()));
    counts.open("B-1");
    EXPECT_TRUE(counts.hasGrid());
    EXPECT_EQ(counts.countAt(0.6), 1);
    EXPECT_EQ(counts.countAt(1.1), 2);
    EXPECT_EQ(counts.beatSeconds(), 0.5);
    counts.open("C-2");
    EXPECT_TRUE(counts.noSound());
    EXPECT_EQ(counts.countAt(0.6), std::nullopt);
    counts.open(std::nullopt);
    EXPECT_EQ(counts.code(), "");
    EXPECT_FALSE(counts.hasGrid());
}

TEST_F(Counts, ACorrectionIsKeptAtOnceAndNothingWithoutAGrid)
{
    counts.open("B-1");
    EXPECT_FALSE(counts.change(&oneBeatLater));
    EXPECT_FALSE(counts.setCountsPerCycle(6));
    EXPECT_EQ(readBeatGridFile("B-1"), StoredBeats::none());

    ASSERT_TRUE(writeBeatGridFile("B-1", StoredBeats::of(grid())));
    counts.open("B-1");
    const BeatGrid start = counts.grid();
    ASSERT_TRUE(counts.change(&oneBeatLater));
    EXPECT_EQ(readBeatGridFile("B-1"), StoredBeats::of(oneBeatLater(start)));
    EXPECT_FALSE(counts.setCountsPerCycle(8)) << "already 8";
    ASSERT_TRUE(counts.setCountsPerCycle(6));
    EXPECT_EQ(readBeatGridFile("B-1").grid.countsPerCycle, 6);
    EXPECT_EQ(counts.handChanges(), 2);
}

TEST_F(Counts, AnAnalysisIsTakenInOnlyForItsLesson)
{
    counts.open("B-1");
    BeatFinding found;
    found.outcome = BeatFinding::Outcome::found;
    found.grid = grid(6);
    EXPECT_FALSE(counts.adopt("C-2", found));
    EXPECT_FALSE(counts.hasGrid());
    EXPECT_TRUE(counts.adopt("B-1", found));
    EXPECT_EQ(counts.grid(), grid(6));
    BeatFinding failed;
    EXPECT_TRUE(counts.adopt("B-1", failed));
    EXPECT_EQ(counts.grid(), grid(6)) << "a failure leaves the grid held";
}

TEST_F(Counts, ACountInIsTheCyclesLastFourCounts)
{
    const std::pair<int, std::vector<int>> cases[] = {
        {8, {5, 6, 7, 8}}, {6, {3, 4, 5, 6}}, {4, {1, 2, 3, 4}}, {3, {1, 2, 3}}};
    for (const auto& [perCycle, expected] : cases) {
        ASSERT_TRUE(writeBeatGridFile("B-1", StoredBeats::of(grid(perCycle))));
        counts.open("B-1");
        EXPECT_EQ(counts.countInCounts(), expected) << perCycle;
    }
    counts.open("C-2");
    EXPECT_TRUE(counts.countInCounts().empty());
}

TEST(CountClicks, AreShortMonoWavFilesTheFirstOneLouder)
{
    for (const bool stressed : {true, false}) {
        const std::string wav = clickWavBytes(stressed);
        ASSERT_GT(wav.size(), 44u);
        EXPECT_EQ(wav.substr(0, 4), "RIFF");
        EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(wav.substr(36, 4), "data");
        const auto samples = (wav.size() - 44) / 2;
        EXPECT_NEAR(static_cast<double>(samples) / 44100, 0.045, 0.001);
    }
    auto peak = [](const std::string& wav) {
        int most = 0;
        for (std::size_t i = 44; i + 1 < wav.size(); i += 2) {
            const auto sample = static_cast<std::int16_t>(static_cast<std::uint8_t>(wav[i]) |
                                                          (static_cast<std::uint8_t>(wav[i + 1]) << 8));
            most = std::max(most, std::abs(static_cast<int>(sample)));
        }
        return most;
    };
    EXPECT_GT(peak(clickWavBytes(true)), peak(clickWavBytes(false)));
    EXPECT_GT(peak(clickWavBytes(false)), 10000);
}

}  // namespace
}  // namespace kelvo
