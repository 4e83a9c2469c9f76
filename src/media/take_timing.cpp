/*
 * Stateless arithmetic that places a take against the lesson and chooses between a seek and a
 * small speed change.
 */
#include "media/take_timing.h"

#include <algorithm>
#include <cmath>

namespace kelvo::takes {

double dueSeconds(double lessonSeconds, long offsetMs) { return lessonSeconds + double(offsetMs) / 1000.0; }

Side sideOf(double takeSeconds, double takeLength)
{
    if (takeSeconds < 0)
        return Side::before;
    if (takeSeconds >= takeLength)
        return Side::after;
    return Side::inside;
}

Correction correctionFor(double due, double lag, double averageLag, double takeFps, double speed, double seekLead)
{
    const double frame = 1.0 / std::max(takeFps, 1.0);
    // Measured from the middle of the in-step band: at 25 fps and speed 1, a lag above 0.52 or
    // below -0.48 seeks.
    if (std::abs(lag - frame / 2) > seekBeyondSeconds * std::max(speed, 1.0))
        return {Correction::seek, due + seekLead};
    // How far the average lies outside the band of being in step.
    const double off = averageLag < 0 ? averageLag : averageLag > frame ? averageLag - frame : 0.0;
    // At 25 fps an average lag of 0.06 is 0.02 outside, giving 1.04 times the speed.
    const double nudge = std::clamp(off / catchUpSeconds, -largestNudge, largestNudge);
    return {Correction::speed, speed * (1 + nudge)};
}

}  // namespace kelvo::takes
