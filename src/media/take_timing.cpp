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

Correction correctionFor(double due, double shown, double takeFps, double speed, double seekLead)
{
    const double frame = 1.0 / std::max(takeFps, 1.0);
    // In step the frame shown started up to a frame before the time due.
    const double behind = due - shown - frame / 2;
    if (std::abs(behind) > seekBeyondSeconds * std::max(speed, 1.0))
        return {Correction::seek, due + seekLead};
    if (std::abs(behind) <= frame / 4)
        return {Correction::speed, speed};
    const double nudge = std::clamp(behind / catchUpSeconds, -largestNudge, largestNudge);
    return {Correction::speed, speed * (1 + nudge)};
}

}  // namespace kelvo::takes
