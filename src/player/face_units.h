#pragma once
// What the lesson window's face tells the desktop in the desktop's own
// units: positions and lengths in microseconds from the video's first frame
// (the component counts half frames), and the practice speed nearest a rate
// asked for. No window, no video: plain arithmetic.
#include <cstdint>

namespace kelvo {

// A position or length in units of a video with `fps` frames a second, in
// microseconds, to the millisecond the lesson's kept times have
// (frames::millisecondsOfUnits).
std::int64_t microsecondsOfUnits(double units, double fps);

// A time in microseconds (a position, or an offset that may be negative) as
// units: its nearest millisecond, then the nearest unit.
double unitsOfMicroseconds(std::int64_t microseconds, double fps);

// The practice speed nearest `rate`: one of practiceSpeeds, the slowest
// below it and the fastest above it; of two equally near, the slower.
double nearestPracticeSpeed(double rate);

}  // namespace kelvo
