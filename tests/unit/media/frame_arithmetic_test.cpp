// Position arithmetic in half frames: the frame shown at an engine time, the
// frame a position shows, where the seek for it goes, and the length, with
// their limits at both ends of the file.
#include <cmath>
#include <optional>
#include <ostream>

#include <gtest/gtest.h>

#include "case_names.h"
#include "media/frame_arithmetic.h"

namespace kelvo::frames {
namespace {

using test::ByName;
using test::operator<<;

constexpr double d0 = 0.011;  // the first frame's time on a generated MPEG file
// At 25 frames a second a frame lasts 0.04 s and a position unit, half a frame, 0.02 s; the times
// in the tables below build on this.
constexpr double fps = 25;

// One engine time and the position expected for it. A shown frame reads as its first half, so the
// expected units are even: frame 50 reads 100.
struct TimeCase {
    const char* name;
    double time;
    long frames;
    double units;  // the position the frame shown reads
};

class PositionAtTime : public ::testing::TestWithParam<TimeCase> {};

// Chains the two conversions, time to frame and frame to units. The result is a whole number, so
// exact comparison of doubles is enough.
TEST_P(PositionAtTime, IsTheFrameShownInUnits)
{
    const TimeCase& c = GetParam();
    EXPECT_EQ(unitsOfFrame(frameAtTime(c.time, d0, fps, c.frames)), c.units);
}

// Time since d0 is rounded to the nearest frame: 0.019 s is 0.475 of a frame and gives frame 0,
// 0.021 s is 0.525 and gives frame 1, position 2. The result is then held between the first and
// last frame: 10.0 s would be about frame 250 but reads 198, frame 99 of 100. With no frames the
// answer is 0, not a frame of -1.
INSTANTIATE_TEST_SUITE_P(
    Table, PositionAtTime,
    ::testing::Values(TimeCase{"FirstFrameAtItsOwnTime", d0, 100, 0},
                      TimeCase{"BeforeTheFirstFrame", 0.0, 100, 0},
                      TimeCase{"NegativeTime", -1.0, 100, 0},
                      TimeCase{"SecondFrame", d0 + 1 / fps, 100, 2},
                      TimeCase{"JustBeforeHalfAFrame", d0 + 0.019, 100, 0},
                      TimeCase{"JustPastHalfAFrame", d0 + 0.021, 100, 2},
                      TimeCase{"Middle", d0 + 2.0, 100, 100},
                      TimeCase{"LastFrame", d0 + 3.96, 100, 198},
                      TimeCase{"PastTheEndHoldsTheLastFrame", 10.0, 100, 198},
                      TimeCase{"OneFrameFile", 0.5, 1, 0},
                      TimeCase{"EmptyFile", 0.5, 0, 0}),
    ByName());

struct UnitCase {
    const char* name;
    double units;
    long frames;
    long frame;   // the frame that shows it
    double seek;  // where the seek to that frame goes
};

class FrameOfPosition : public ::testing::TestWithParam<UnitCase> {};

// The seek is computed from the frame just returned, so a wrong frame fails both checks. Seek
// times are fractions, hence the tolerance.
TEST_P(FrameOfPosition, ShowsTheFrameAndSeeksJustBeforeIt)
{
    const UnitCase& c = GetParam();
    const long frame = frameOfUnits(c.units, c.frames);
    EXPECT_EQ(frame, c.frame);
    EXPECT_NEAR(seekTime(frame, d0, fps), c.seek, 1e-9);
}

// Two units share a frame, so the unit is halved and rounded down: 25 gives frame 12, and its seek
// goes to 0.011 + 11.7 / 25 = 0.479 s. Position 200 is a valid one, the length itself, but would
// be frame 100 of 0 to 99, so it is held at 99. In a file of one frame, position 2 is held at
// frame 0 in the same way.
INSTANTIATE_TEST_SUITE_P(
    Table, FrameOfPosition,
    ::testing::Values(UnitCase{"Start", 0, 100, 0, 0.0},  // d0 - 0.3 / fps is below 0
                      UnitCase{"FirstFramesSecondHalf", 1, 100, 0, 0.0},
                      UnitCase{"SecondFrame", 2, 100, 1, d0 + 0.7 / fps},
                      UnitCase{"OddUnit", 25, 100, 12, d0 + 11.7 / fps},
                      UnitCase{"OddUnitNext", 51, 100, 25, d0 + 24.7 / fps},
                      UnitCase{"LastUnit", 199, 100, 99, d0 + 98.7 / fps},
                      UnitCase{"TheLengthShowsTheLastFrame", 200, 100, 99, d0 + 98.7 / fps},
                      UnitCase{"PastTheEnd", 260, 100, 99, d0 + 98.7 / fps},
                      UnitCase{"BelowZero", -7, 100, 0, 0.0},
                      UnitCase{"OneFrameFile", 2, 1, 0, 0.0},
                      UnitCase{"EmptyFile", 5, 0, 0, 0.0}),
    ByName());

// The lead is 0.3 of a frame, 0.012 s at 25 frames a second. It is taken off after the first
// frame's time is added, so a first frame at 0.5 s is sought at 0.488 s, while one at 0 is held at
// 0.
TEST(SeekTime, NeverBelowZeroAndLeadsTheFrameByAThirdOfAFrame)
{
    EXPECT_EQ(seekTime(0, 0.0, fps), 0.0) << "a negative absolute seek would count from the end";
    EXPECT_NEAR(seekTime(0, 0.5, fps), 0.5 - 0.3 / fps, 1e-9) << "a file whose first frame comes late";
    EXPECT_NEAR(seekTime(10, 0.0, 30), 9.7 / 30, 1e-9);
}

// The frame count is checked apart from the length, so a failure shows which of the two steps went
// wrong.
struct LengthCase {
    const char* name;
    std::optional<double> duration;
    double fps;
    long frames;
    double length;
};

class Length : public ::testing::TestWithParam<LengthCase> {};

TEST_P(Length, IsTwoUnitsForEveryFrame)
{
    const LengthCase& c = GetParam();
    const long frames = frameCount(c.duration, c.fps);
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(lengthUnits(frames), c.length);
}

// Duration times rate is rounded to the nearest frame, not cut off: 1.0 s at 29.97 is 30 frames,
// where cutting would lose the last one. 0.019 s at 25 is 0.475 of a frame and counts as none.
// Unknown and negative durations also give 0, the same as an empty file.
INSTANTIATE_TEST_SUITE_P(Table, Length,
                         ::testing::Values(LengthCase{"FourSeconds", 4.0, 25, 100, 200},
                                           LengthCase{"OneSecond", 1.0, 25, 25, 50},
                                           LengthCase{"OtherRate", 1.0, 29.97, 30, 60},
                                           LengthCase{"OneFrame", 0.04, 25, 1, 2},
                                           LengthCase{"LessThanHalfAFrame", 0.019, 25, 0, 0},
                                           LengthCase{"ZeroDuration", 0.0, 25, 0, 0},
                                           LengthCase{"NegativeDuration", -1.0, 25, 0, 0},
                                           LengthCase{"UnknownDuration", std::nullopt, 25, 0, 0}),
                         ByName());

struct ClampCase {
    const char* name;
    double units, length, held;
};

class ClampedPosition : public ::testing::TestWithParam<ClampCase> {};

TEST_P(ClampedPosition, StaysBetweenZeroAndTheLength)
{
    const ClampCase& c = GetParam();
    EXPECT_EQ(clampUnits(c.units, c.length), c.held);
}

// Both limits belong to the range, so 200 stays 200 although the frame shown there is the last
// one, 99. With a length of -2 the limits cross and zero wins; std::clamp has no defined result
// for such limits.
INSTANTIATE_TEST_SUITE_P(Table, ClampedPosition,
                         ::testing::Values(ClampCase{"BelowZero", -7, 200, 0}, ClampCase{"Zero", 0, 200, 0},
                                           ClampCase{"Inside", 137, 200, 137}, ClampCase{"AtTheEnd", 200, 200, 200},
                                           ClampCase{"PastTheEnd", 260, 200, 200},
                                           ClampCase{"EmptyFile", 5, 0, 0}, ClampCase{"NegativeLength", 5, -2, 0}),
                         ByName());

// Target and shown are frame numbers, not units. The rows with canStep false stand for a file that
// is playing.
struct MoveCase {
    const char* name;
    long target, shown;
    bool canStep;
    FrameMove move;
};

class MoveToFrame : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveToFrame, StepsToTheNextFewFramesAndSeeksForJumps)
{
    const MoveCase& c = GetParam();
    EXPECT_EQ(moveTo(c.target, c.shown, c.canStep), c.move);
}

// The reach is inclusive: stepReach frames ahead still steps, one more seeks. The fixed rows also
// bound the constant, which must be at least 1 for 41 to step and below 25 for 65 to seek. Going
// back seeks even by one frame. Without canStep the distance does not matter, and the same frame
// seeks too.
INSTANTIATE_TEST_SUITE_P(
    Table, MoveToFrame,
    ::testing::Values(MoveCase{"SameFrameStays", 40, 40, true, FrameMove::stay},
                      MoveCase{"NextFrameSteps", 41, 40, true, FrameMove::step},
                      MoveCase{"CatchingUpSteps", 40 + stepReach, 40, true, FrameMove::step},
                      MoveCase{"BeyondTheReachSeeks", 41 + stepReach, 40, true, FrameMove::seek},
                      MoveCase{"ForwardJumpSeeks", 65, 40, true, FrameMove::seek},
                      MoveCase{"PreviousFrameSeeks", 39, 40, true, FrameMove::seek},
                      MoveCase{"RewindSeeks", 15, 40, true, FrameMove::seek},
                      MoveCase{"FirstFrameFromTheStartStays", 0, 0, true, FrameMove::stay},
                      MoveCase{"PlayingSeeksEvenToTheNextFrame", 41, 40, false, FrameMove::seek},
                      MoveCase{"PlayingSeeksEvenToTheSameFrame", 40, 40, false, FrameMove::seek}),
    ByName());

struct TimeOfUnitsCase {
    const char* name;
    double units;
    double fps;
    long milliseconds;  // the time kept for the position
    double unitsBack;   // the position the kept time reads again
};

class PositionAsTime : public ::testing::TestWithParam<TimeOfUnitsCase> {};

// The way back starts from the table's milliseconds, not from the computed ones, so each direction
// is checked by itself.
TEST_P(PositionAsTime, IsHalfAFrameAUnitToTheNearestMillisecondAndBack)
{
    const TimeOfUnitsCase& c = GetParam();
    EXPECT_EQ(millisecondsOfUnits(c.units, c.fps), c.milliseconds);
    EXPECT_EQ(unitsOfMilliseconds(c.milliseconds, c.fps), c.unitsBack);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PositionAsTime,
    ::testing::Values(TimeOfUnitsCase{"Start", 0, 25, 0, 0},
                      TimeOfUnitsCase{"OneUnitIsHalfAFrame", 1, 25, 20, 1},
                      TimeOfUnitsCase{"OneSecond", 50, 25, 1000, 50},
                      TimeOfUnitsCase{"PastAMinute", 3270, 25, 65400, 3270},
                      TimeOfUnitsCase{"FractionalRateRoundsToTheMillisecond", 1, 29.97, 17, 1},
                      TimeOfUnitsCase{"FractionalRateOneSecond", 60, 29.97, 1001, 60},
                      TimeOfUnitsCase{"FiftyFrames", 7, 50, 70, 7},
                      TimeOfUnitsCase{"SlowRate", 3, 10, 150, 3},
                      TimeOfUnitsCase{"HalfAMillisecondRoundsUp", 1, 1000, 1, 2}),
    ByName());

// Times that fall between units, at 20 ms a unit: 2009 is 100.45 and reads 100, 2011 is 100.55 and
// reads 101.
TEST(TimeAsPosition, ReadsTheNearestUnit)
{
    EXPECT_EQ(unitsOfMilliseconds(2000, 25), 100);
    EXPECT_EQ(unitsOfMilliseconds(2009, 25), 100);
    EXPECT_EQ(unitsOfMilliseconds(2011, 25), 101);
    EXPECT_EQ(unitsOfMilliseconds(12400, 29.97), 743);  // 743.26
}

// A rate counts only when it is present and above zero; otherwise the next one in order is tried.
TEST(FrameRate, TheContainersElseTheEstimatedElseTwentyFive)
{
    EXPECT_EQ(chooseFps(25.0, 30.0), 25.0);
    EXPECT_EQ(chooseFps(0.0, 29.97), 29.97);
    EXPECT_EQ(chooseFps(std::nullopt, 24.0), 24.0);
    EXPECT_EQ(chooseFps(-1.0, 0.0), 25.0);
    EXPECT_EQ(chooseFps(std::nullopt, std::nullopt), 25.0);
    // NaN compares false with everything, so a test for "zero or less" alone would let it through
    // as a rate.
    EXPECT_EQ(chooseFps(std::nan(""), std::nan("")), 25.0);
}

}  // namespace
}  // namespace kelvo::frames
