// What the lesson window's face tells the desktop in its units: positions in
// microseconds to and from the video's half-frame units at the video's own
// rate, and the practice speed nearest a rate a client asks for.
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "player/face_units.h"

namespace kelvo {
namespace {

struct UnitsCase {
    double units;
    double fps;
    std::int64_t microseconds;
};

TEST(FaceUnits, PositionsInMicroseconds)
{
    const UnitsCase cases[] = {
        {0, 25, 0},
        {1, 25, 20'000},          // half a frame at 25 fps
        {2, 25, 40'000},          // one frame
        {100, 25, 2'000'000},     // frame 50: two seconds
        {3000, 25, 60'000'000},   // a minute
        {2, 30, 33'000},          // one frame at 30 fps, to the millisecond
        {60, 30, 1'000'000},
        {1, 23.976, 21'000},      // 20.854 ms to the millisecond
        {240, 60, 2'000'000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.units << " units at " << c.fps << " fps");
        EXPECT_EQ(microsecondsOfUnits(c.units, c.fps), c.microseconds);
    }
}

TEST(FaceUnits, MicrosecondsAsUnits)
{
    const UnitsCase cases[] = {
        {0, 25, 0},
        {100, 25, 2'000'000},
        {100, 25, 2'009'000},     // the nearest unit: 100.45
        {101, 25, 2'011'000},     // 100.55
        {1, 25, 10'500},          // 10.5 ms reads 11 ms: 0.55 units
        {-250, 25, -5'000'000},   // an offset back
        {-1, 25, -19'600},
        {60, 30, 1'000'000},
        {2, 30, 33'000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.microseconds << " us at " << c.fps << " fps");
        EXPECT_EQ(unitsOfMicroseconds(c.microseconds, c.fps), c.units);
    }
}

TEST(FaceUnits, NearestPracticeSpeed)
{
    const struct {
        double rate;
        double speed;
    } cases[] = {
        {1.0, 1.0},   {0.5, 0.5},   {1.25, 1.25}, {0.8, 0.8},
        {0.72, 0.7},  {0.76, 0.8},  {1.2, 1.25},  {1.15, 1.1},
        {0.01, 0.5},  {0.3, 0.5},   {2.0, 1.25},  {100.0, 1.25},
        {1.049, 1.0}, {1.051, 1.1}, {0.64, 0.6},  {std::numeric_limits<double>::infinity(), 1.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "rate " << c.rate);
        EXPECT_EQ(nearestPracticeSpeed(c.rate), c.speed);
    }
}

}  // namespace
}  // namespace kelvo
