#include "player/face_units.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdlib>

#include "library/practice_file.h"
#include "media/frame_arithmetic.h"

namespace kelvo {

std::int64_t microsecondsOfUnits(double units, double fps)
{
    return std::int64_t(frames::millisecondsOfUnits(units, fps)) * 1000;
}

double unitsOfMicroseconds(std::int64_t microseconds, double fps)
{
    // Rounded half away from zero alike for offsets back and forward.
    const auto milliseconds = std::lround(double(microseconds) / 1000.0);
    return frames::unitsOfMilliseconds(milliseconds, fps);
}

double nearestPracticeSpeed(double rate)
{
    // Held first, so that an endless rate still finds the fastest.
    const double wanted = std::clamp(rate, std::begin(practiceSpeeds)[0], std::end(practiceSpeeds)[-1]);
    double nearest = practiceSpeeds[0];
    for (const double speed : practiceSpeeds) {
        if (std::abs(speed - wanted) < std::abs(nearest - wanted))
            nearest = speed;
    }
    return nearest;
}

}  // namespace kelvo
