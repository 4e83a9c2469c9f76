// The beat grid's operations as tables: the count shown at a time, snapping
// to the nearest 1 and to whole cycles, tempo from taps and the corrections
// by hand.
#include <gtest/gtest.h>

#include <optional>

#include "library/beat_grid.h"

namespace kelvo {
namespace {

// Beats every half second from 1.0 s, ten of them; the first 1 is beat 2 (at 2.0 s).
BeatGrid halfSecondGrid(int counts = 4, int firstOne = 2)
{
    // The times 1.0, 1.5 up to 5.5 are exact in binary floating point, which is why tests on this
    // grid can compare with EXPECT_EQ. firstOne is an index into beats, not a time.
    BeatGrid grid;
    for (int i = 0; i < 10; ++i)
        grid.beats.push_back(1.0 + 0.5 * i);
    grid.countsPerCycle = counts;
    grid.firstOne = firstOne;
    return grid;
}

// An empty count means that no count is shown at that time.
struct CountCase {
    const char* name;
    double seconds;
    std::optional<int> count;
};

class CountAt : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountAt, IsTheCountOfTheLastBeatAtOrBeforeTheTime)
{
    EXPECT_EQ(countAt(halfSecondGrid(), GetParam().seconds), GetParam().count);
}

// At 1.7 s the last beat is index 1 (1.5 s). It lies one before the first 1 at index 2, so it is
// the end of the previous cycle, count 4. The last beat at 5.5 s is held for the length of the gap
// before it, 0.5 s, so 5.9 still shows 4 and 6.0 shows nothing.
INSTANTIATE_TEST_SUITE_P(Table, CountAt, ::testing::Values(
    CountCase{"before_the_first_beat", 0.99, std::nullopt},
    CountCase{"on_the_first_beat", 1.0, 3},
    CountCase{"between_beats", 1.7, 4},
    CountCase{"on_a_one", 2.0, 1},
    CountCase{"just_before_a_one", 1.999, 4},
    CountCase{"after_the_cycle_wraps", 4.1, 1},
    CountCase{"on_the_last_beat", 5.5, 4},
    CountCase{"within_the_last_beat", 5.9, 4},
    CountCase{"a_beat_after_the_last", 6.0, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BeatGrid, CountsRunFromOneToTheCountsPerCycleFromTheFirstOne)
{
    const BeatGrid grid = halfSecondGrid(8, 3);
    // Beat 0 lies three beats before the 1 at index 3, so counting back through a cycle of eight
    // gives 8, 7, 6. The remainder of a negative number is negative in C++, so a plain (i -
    // firstOne) % 8 + 1 would give -2 here.
    const int expected[] = {6, 7, 8, 1, 2, 3, 4, 5, 6, 7};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(countOfBeat(grid, i), expected[i]) << i;
}

struct NearestCase {
    const char* name;
    double seconds;
    double one;
};

class NearestOne : public ::testing::TestWithParam<NearestCase> {};

// The result is the time of a beat, not its index.
TEST_P(NearestOne, IsTheBeatCountedOneClosestInTime)
{
    // 1s at 2.0 and 4.0 (every four beats from beat 2).
    EXPECT_EQ(nearestOne(halfSecondGrid(), GetParam().seconds), GetParam().one);
}

// 3.1 is 1.1 s from the 1 at 2.0 and 0.9 s from the one at 4.0, so it goes to 4.0. At 5.5 a
// further 1 would fall at 6.0, which is closer, but the grid has no beat there and 4.0 stays the
// answer. At 0.0 the beat at 1.0 is nearer but is counted 3.
INSTANTIATE_TEST_SUITE_P(Table, NearestOne, ::testing::Values(
    NearestCase{"before_all_beats", 0.0, 2.0},
    NearestCase{"on_a_one", 2.0, 2.0},
    NearestCase{"just_past_the_middle", 3.1, 4.0},
    NearestCase{"just_before_the_middle", 2.9, 2.0},
    NearestCase{"after_the_last_one", 5.5, 4.0}),
    [](const auto& info) { return std::string(info.param.name); });

// a is the start, wanted the end asked for, and end the result, all in seconds.
struct CyclesCase {
    const char* name;
    double a, wanted, end;
};

class EndOfWholeCycles : public ::testing::TestWithParam<CyclesCase> {};

TEST_P(EndOfWholeCycles, IsTheOneAfterTheWholeCyclesNearestTheWantedEnd)
{
    const CyclesCase& c = GetParam();
    // Cycles of four beats of 0.5 s: 2 s each, from the 1 at 2.0 s.
    EXPECT_DOUBLE_EQ(endOfWholeCycles(halfSecondGrid(), c.a, c.wanted), c.end);
}

INSTANTIATE_TEST_SUITE_P(Table, EndOfWholeCycles, ::testing::Values(
    CyclesCase{"at_least_one_cycle", 2.0, 2.1, 4.0},
    CyclesCase{"wanted_before_a", 2.0, 1.0, 4.0},
    CyclesCase{"one_cycle_nearest", 2.0, 4.9, 4.0},
    // Past the last beat (5.5 s) the cycles go on at the last beat's length.
    CyclesCase{"two_cycles_past_the_beats", 2.0, 5.1, 6.0},
    CyclesCase{"five_cycles_past_the_beats", 2.0, 12.2, 12.0},
    CyclesCase{"a_off_the_beat_takes_the_nearest_beat", 2.1, 4.0, 4.0}),
    [](const auto& info) { return std::string(info.param.name); });

// firstOne is the fitted time of the run's first tap. It is not compared in rows without a bpm.
struct TapCase {
    const char* name;
    std::vector<double> taps;
    std::optional<double> bpm;
    double firstOne;
};

class TempoFromTaps : public ::testing::TestWithParam<TapCase> {};

TEST_P(TempoFromTaps, FitsTheLastRunOfFourOrMoreTaps)
{
    const TapCase& c = GetParam();
    const auto tapped = tempoFromTaps(c.taps);
    // Has to stop the test on a mismatch: the code below reads both optionals once tapped is known
    // to hold a value.
    ASSERT_EQ(tapped.has_value(), c.bpm.has_value());
    if (!tapped)
        return;
    EXPECT_NEAR(tapped->bpm, *c.bpm, 0.01);
    EXPECT_NEAR(tapped->firstOne, c.firstOne, 0.001);
}

// The uneven row is a least-squares line through five taps with mean 2.0: its slope is 4.96 / 10 =
// 0.496 s a beat, and its start is 2.0 - 2 * 0.496 = 1.008. A gap must exceed 2 s to start a new
// run, so 2.1 s does and exactly 2.0 s does not. When the last run has under four taps the result
// is empty, even though an earlier run had four.
INSTANTIATE_TEST_SUITE_P(Table, TempoFromTaps, ::testing::Values(
    TapCase{"no_taps", {}, std::nullopt, 0},
    TapCase{"three_taps", {1.0, 1.5, 2.0}, std::nullopt, 0},
    TapCase{"four_even_taps", {1.0, 1.5, 2.0, 2.5}, 120.0, 1.0},
    TapCase{"uneven_taps_fit_a_line", {1.02, 1.48, 2.02, 2.48, 3.0}, 60.0 / 0.496, 1.008},
    TapCase{"a_pause_over_two_seconds_starts_over", {0.0, 0.7, 1.4, 2.1, 4.2, 4.6, 5.0, 5.4}, 150.0, 4.2},
    TapCase{"a_pause_leaves_too_few", {0.0, 0.5, 1.0, 1.5, 3.6, 4.1, 4.6}, std::nullopt, 0},
    TapCase{"two_seconds_apart_still_one_run", {0.0, 2.0, 4.0, 6.0}, 30.0, 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BeatGrid, ASteadyGridFromTheStartCountsTheBeatsBeforeTheOne)
{
    // 120 bpm is 0.5 s a beat. With the last argument true the grid also steps back from 1.2 to
    // 0.7 and 0.2, stopping before -0.3, and so the 1 ends up at index 2. Forward it stops at 3.7,
    // because 4.2 is past the 4.0 s end.
    const BeatGrid grid = steadyGrid(120, 1.2, 8, 4.0, true);
    const std::vector<double> expected{0.2, 0.7, 1.2, 1.7, 2.2, 2.7, 3.2, 3.7};
    ASSERT_EQ(grid.beats.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(grid.beats[i], expected[i], 1e-9) << i;
    EXPECT_EQ(grid.firstOne, 2);
    EXPECT_EQ(countAt(grid, 1.2), 1);
    // Two beats before the 1 in a cycle of eight is count 7.
    EXPECT_EQ(countAt(grid, 0.2), 7);

    // With false nothing is put before the 1, so it is the first beat and firstOne is 0.
    const BeatGrid fromOne = steadyGrid(120, 1.2, 6, 4.0, false);
    EXPECT_EQ(fromOne.beats.front(), 1.2);
    EXPECT_NEAR(fromOne.beats.back(), 3.7, 1e-9);
    EXPECT_EQ(fromOne.firstOne, 0);
    EXPECT_EQ(fromOne.countsPerCycle, 6);
}

// correct is a plain function pointer, so a correction that takes more than the grid is wrapped in
// a lambda, which converts to it as long as it captures nothing.
struct CorrectionCase {
    const char* name;
    BeatGrid (*correct)(const BeatGrid&);
    std::vector<double> beats;
    int countsPerCycle;
    int firstOne;
};

class Correction : public ::testing::TestWithParam<CorrectionCase> {};

TEST_P(Correction, GivesThisGrid)
{
    const CorrectionCase& c = GetParam();
    // Beats at 1, 2, 3, 4, 5, 6 s; counts of 4 with the first 1 at 2 s.
    const BeatGrid grid{{1, 2, 3, 4, 5, 6}, 4, 1};
    const BeatGrid corrected = c.correct(grid);
    EXPECT_EQ(corrected.beats, c.beats);
    EXPECT_EQ(corrected.countsPerCycle, c.countsPerCycle);
    EXPECT_EQ(corrected.firstOne, c.firstOne);
    // Every correction has to give a grid that still passes the validity check.
    EXPECT_TRUE(isValidGrid(corrected));
}

// Doubling adds a beat midway between neighbours, so six beats become eleven and the 1 at 2 s
// moves from index 1 to 2. Halving keeps each second beat counted from the 1, not from the start:
// indices 1, 3 and 5 stay (2, 4 and 6 s) and the 1 becomes index 0.
INSTANTIATE_TEST_SUITE_P(Table, Correction, ::testing::Values(
    CorrectionCase{"counts_8", [](const BeatGrid& g) { return withCountsPerCycle(g, 8); }, {1, 2, 3, 4, 5, 6}, 8, 1},
    CorrectionCase{"counts_3", [](const BeatGrid& g) { return withCountsPerCycle(g, 3); }, {1, 2, 3, 4, 5, 6}, 3, 1},
    CorrectionCase{"twice_as_fast", countTwiceAsFast, {1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5, 5, 5.5, 6}, 4, 2},
    CorrectionCase{"half_as_fast", countHalfAsFast, {2, 4, 6}, 4, 0},
    CorrectionCase{"one_earlier", oneBeatEarlier, {1, 2, 3, 4, 5, 6}, 4, 0},
    CorrectionCase{"one_later", oneBeatLater, {1, 2, 3, 4, 5, 6}, 4, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BeatGrid, CorrectionsKeepTheOneInPlaceOrMoveItOneBeat)
{
    // Checked by time, since a correction may renumber the beats. Halving, for example, keeps 2,
    // 4, 6 and 8 s, which puts 4 s at index 1 instead of 3.
    const BeatGrid grid{{1, 2, 3, 4, 5, 6, 7, 8, 9}, 4, 3};  // 1s at 4 s and 8 s
    EXPECT_EQ(nearestOne(countTwiceAsFast(grid), 4.0), 4.0);
    EXPECT_EQ(nearestOne(countHalfAsFast(grid), 4.0), 4.0);
    EXPECT_EQ(nearestOne(withCountsPerCycle(grid, 3), 4.0), 4.0);
    EXPECT_EQ(nearestOne(oneBeatEarlier(grid), 4.0), 3.0);
    EXPECT_EQ(nearestOne(oneBeatLater(grid), 4.0), 5.0);
    // Earlier from the first beat wraps to the end of the cycle.
    EXPECT_EQ(oneBeatEarlier(BeatGrid{{1, 2, 3}, 4, 0}).firstOne, 3);
}

TEST(BeatGrid, TempoIsTheMedianBeatLength)
{
    EXPECT_DOUBLE_EQ(gridTempo(halfSecondGrid()), 120.0);
    // Beats on an 11.6 ms hop, alternately 29 and 30 hops apart, read as their mean.
    BeatGrid hopped;
    // i * 59 / 2 is integer division and gives 0, 29, 59, 88, so the gaps alternate between 29 and
    // 30 hops. Taking just the middle gap would read about 178 or 172 bpm, while their mean of
    // 29.5 hops is about 175; the tolerance of 1.0 tells these apart.
    for (int i = 0; i < 40; ++i)
        hopped.beats.push_back((i * 59 / 2) * 512.0 / 44100);
    EXPECT_NEAR(gridTempo(hopped), 60.0 / (29.5 * 512 / 44100), 1.0);
    // A grid without beats has no gap to measure, and its tempo is 0.
    EXPECT_EQ(gridTempo(BeatGrid{}), 0.0);
}

struct ValidCase {
    const char* name;
    BeatGrid grid;
    bool valid;
};

class ValidGrid : public ::testing::TestWithParam<ValidCase> {};

TEST_P(ValidGrid, NeedsTwoAscendingBeatsAndCountsInRange)
{
    EXPECT_EQ(isValidGrid(GetParam().grid), GetParam().valid);
}

// The first row is valid and the others each break one rule of it. A beat at exactly 0 is allowed,
// and equal times are not. firstOne must be below countsPerCycle, so 8 fails with eight counts.
INSTANTIATE_TEST_SUITE_P(Table, ValidGrid, ::testing::Values(
    ValidCase{"two_beats", {{0, 0.5}, 8, 0}, true},
    ValidCase{"one_beat", {{0.5}, 8, 0}, false},
    ValidCase{"equal_times", {{0.5, 0.5}, 8, 0}, false},
    ValidCase{"descending", {{1.0, 0.5}, 8, 0}, false},
    ValidCase{"negative", {{-0.5, 0.5}, 8, 0}, false},
    ValidCase{"one_counts_per_cycle", {{0, 0.5}, 1, 0}, false},
    ValidCase{"seventeen_counts", {{0, 0.5}, 17, 0}, false},
    ValidCase{"first_one_outside_the_cycle", {{0, 0.5}, 8, 8}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelvo
