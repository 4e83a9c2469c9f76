/*
 * Multiplies layout lengths by one process-wide factor, then rounds them.
 */
#include "platform/layout_scale.h"

#include <cmath>

namespace kelvo {

namespace {

double factor = 1;

}  // namespace

double layoutScale() { return factor; }

// Zero, negative or NaN becomes 1.
void setLayoutScale(double value) { factor = value > 0 ? value : 1; }

// At 0.8, 11 gives 8.8, so 9.
int scaledPixels(double pixels) { return factor == 1 ? int(std::lround(pixels)) : int(std::lround(pixels * factor)); }

}  // namespace kelvo
