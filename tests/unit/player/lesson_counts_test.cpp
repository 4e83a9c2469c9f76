// The current lesson's beat grid without a window or a video: what a lesson's
// grid file gives, corrections kept at once, an analysis's result taken in
// only for the lesson it was for, the counts of a count-in, and the clicks'
// sound files.
#include <algorithm>
#include <cmath>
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

// At 120 beats a minute a beat lasts 0.5 s, and the first one falls at 0.5 s, so 0.6 s is count 1
// and 1.1 s is count 2. The tests below rely on these times.
BeatGrid grid(int counts = 8) { return steadyGrid(120, 0.5, counts, 30, true); }

// gtest builds a new fixture for each test, so a lesson has no grid file until the test writes
// one. root stands before counts so that it is constructed first and destroyed last.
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
    // A silent lesson has a grid file too, but one without counts. 0.6 s gave count 1 a moment
    // ago, so this also shows that nothing of B-1's grid outlives the change of lesson.
    EXPECT_TRUE(counts.noSound());
    EXPECT_EQ(counts.countAt(0.6), std::nullopt);
    counts.open(std::nullopt);
    EXPECT_EQ(counts.code(), "");
    EXPECT_FALSE(counts.hasGrid());
}

TEST_F(Counts, ACorrectionIsKeptAtOnceAndNothingWithoutAGrid)
{
    counts.open("B-1");
    // B-1 has no grid file yet. A refused correction must not create one either, which is why the
    // file is read back as none.
    EXPECT_FALSE(counts.change(&oneBeatLater));
    EXPECT_FALSE(counts.setCountsPerCycle(6));
    EXPECT_EQ(readBeatGridFile("B-1"), StoredBeats::none());

    ASSERT_TRUE(writeBeatGridFile("B-1", StoredBeats::of(grid())));
    counts.open("B-1");
    // A copy taken before the change, since counts.grid() afterwards gives the corrected grid and
    // the expected file has to be worked out from the old one.
    const BeatGrid start = counts.grid();
    ASSERT_TRUE(counts.change(&oneBeatLater));
    EXPECT_EQ(readBeatGridFile("B-1"), StoredBeats::of(oneBeatLater(start)));
    EXPECT_FALSE(counts.setCountsPerCycle(8)) << "already 8";
    ASSERT_TRUE(counts.setCountsPerCycle(6));
    EXPECT_EQ(readBeatGridFile("B-1").grid.countsPerCycle, 6);
    // The shift by a beat and the change to 6 make two. The refused change to 8, the value already
    // held, is not counted.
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
    // A finding left at its defaults stands for a failed analysis. adopt still returns true: the
    // result says that the finding was for the open lesson, not that the grid changed.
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
        // A cycle shorter than four gives all its counts: 8 gives 5 to 8, while 3 gives just 1 to
        // 3.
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
        // Two bytes a sample after the 44-byte header; 0.045 s is about 1984 samples, with 44
        // allowed either way.
        EXPECT_NEAR(static_cast<double>(samples) / 44100, 0.045, 0.001);
    }
    auto peak = [](const std::string& wav) {
        int most = 0;
        for (std::size_t i = 44; i + 1 < wav.size(); i += 2) {
            // The low byte comes first. Going through uint8_t keeps a byte of 0x80 or more from
            // spreading its sign over the other one, and int16_t then restores the sample's own
            // sign: 0x00 0x80 reads -32768.
            const auto sample = static_cast<std::int16_t>(static_cast<std::uint8_t>(wav[i]) |
                                                          (static_cast<std::uint8_t>(wav[i + 1]) << 8));
            most = std::max(most, std::abs(static_cast<int>(sample)));
        }
        return most;
    };
    EXPECT_GT(peak(clickWavBytes(true)), peak(clickWavBytes(false)));
    EXPECT_GT(peak(clickWavBytes(false)), 10000);
}

// The samples of a mono 16-bit WAV file made here (its header is 44 bytes).
std::vector<int> wavSamples(const std::string& wav)
{
    std::vector<int> samples;
    for (std::size_t i = 44; i + 1 < wav.size(); i += 2)
        samples.push_back(static_cast<std::int16_t>(static_cast<std::uint8_t>(wav[i]) |
                                                    (static_cast<std::uint8_t>(wav[i + 1]) << 8)));
    return samples;
}

struct CountInSoundCase {
    const char* name;
    int clicks;
    double beatSeconds;
};

class CountInSoundFile : public ::testing::TestWithParam<CountInSoundCase> {};

TEST_P(CountInSoundFile, HoldsEachClickOnItsBeatAfterTheLeadTheFirstLouder)
{
    const CountInSoundCase& c = GetParam();
    const std::string wav = countInWavBytes(c.clicks, c.beatSeconds);
    ASSERT_GT(wav.size(), 44u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    const std::vector<int> samples = wavSamples(wav);
    constexpr double rate = 44100;
    // The sum is rounded once, not per click. Four clicks at 0.5 s make 2 s, or 88200 samples, on
    // top of the lead.
    EXPECT_EQ(samples.size(), std::size_t(std::lround((countInLeadSeconds + c.clicks * c.beatSeconds) * rate)))
        << "the last click's beat lasts to the end";
    // Where the sound rises out of silence, and how loud each click gets.
    std::vector<std::size_t> starts;
    std::vector<int> peaks;
    std::size_t lastLoud = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) < 200)
            continue;
        // A click's wave swings through zero, so quiet samples alone do not end it. Only a gap of
        // more than 0.1 s (4410 samples) since the last loud sample begins a new click; the
        // closest beats in the table are about 15034 samples apart.
        if (starts.empty() || i - lastLoud > rate * 0.1) {
            starts.push_back(i);
            peaks.push_back(0);
        }
        peaks.back() = std::max(peaks.back(), std::abs(samples[i]));
        lastLoud = i;
    }
    // Must stop the test on a mismatch, because the loops below index starts and peaks by click.
    ASSERT_EQ(starts.size(), std::size_t(c.clicks));
    for (int i = 0; i < c.clicks; ++i)
        EXPECT_NEAR(double(starts[i]), (countInLeadSeconds + i * c.beatSeconds) * rate, 3) << "click " << i + 1;
    // In whole numbers, the first peak must be more than a quarter above each other one: over
    // 12500 against 10000.
    for (int i = 1; i < c.clicks; ++i)
        EXPECT_GT(peaks[0], peaks[i] * 5 / 4) << "click " << i + 1 << " is plain";
}

// 0.625 s is the 0.5 s beat at speed 0.8. The beat at 176 is no whole number of samples, so it
// tries the rounding of click positions.
INSTANTIATE_TEST_SUITE_P(Table, CountInSoundFile, ::testing::Values(
    CountInSoundCase{"FourAt120", 4, 0.5},
    CountInSoundCase{"FourAt120Slowed", 4, 0.625},
    CountInSoundCase{"ThreeAt176", 3, 60.0 / 176}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CountInSoundFile, IsNothingWithoutClicksOrABeat)
{
    EXPECT_TRUE(countInWavBytes(0, 0.5).empty());
    EXPECT_TRUE(countInWavBytes(4, 0).empty());
    EXPECT_TRUE(countInWavBytes(4, -0.5).empty());
}

}  // namespace
}  // namespace kelvo
