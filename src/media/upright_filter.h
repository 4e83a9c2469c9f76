#pragma once
// Pictures stored turned (phones' videos, with rotation metadata) are shown
// upright by a video filter per file: libmpv's software renderer cannot turn
// pictures itself, and given a rotation it fails an internal check.
#include <optional>

namespace kelvo {

// The video filter that turns a picture stored turned by `degrees` (the
// engine's clockwise rotation a file asks for) upright; empty for none.
const char* uprightFilter(std::optional<double> degrees);

}  // namespace kelvo
