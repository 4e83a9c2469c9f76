/*
 * Orders and clamps two positions into a section, then tests or corrects others against it, two
 * units to a frame.
 */
#include "media/section_loop.h"

#include <algorithm>
#include <cmath>

namespace kelvo {

std::optional<SectionLoop> SectionLoop::make(double a, double b, double length)
{
    // Written as a negation so that a NaN length gives no loop either.
    if (!(length > 0))
        return std::nullopt;
    const auto held = [length](double units) { return std::clamp(units, 0.0, length); };
    return SectionLoop{held(std::min(a, b)), held(std::max(a, b))};
}

long SectionLoop::firstFrame() const
{
    return long(std::floor(a / 2));
}

long SectionLoop::lastFrame() const
{
    return long(std::floor(b / 2));
}

bool SectionLoop::holds(double units) const
{
    // With b = 20, 21.5 is still inside (frame 10), but 22 is not.
    return units >= a && long(std::floor(units / 2)) <= lastFrame();
}

double SectionLoop::keep(double units) const
{
    return holds(units) ? units : a;
}

}  // namespace kelvo
