/*
 * Picks filter text for quarter turns, after rounding to whole degrees.
 */
#include "media/upright_filter.h"

#include <cmath>

namespace kelvo {

const char* uprightFilter(std::optional<double> degrees)
{
    // Adding 360 makes negative remainders positive: -90 becomes 270.
    switch ((degrees ? int(std::lround(*degrees)) % 360 + 360 : 0) % 360) {
    case 90: return "lavfi=[transpose=clock]";
    case 180: return "lavfi=[hflip,vflip]";
    case 270: return "lavfi=[transpose=cclock]";
    default: return "";
    }
}

}  // namespace kelvo
