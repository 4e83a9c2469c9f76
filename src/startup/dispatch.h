#pragma once
// The start-up hand-over by screen size: which executable is to run on a
// screen of a given size, seen from the column of the running build.
#include <optional>
#include <string_view>

#include "builds/build_profile.h"

namespace kelvo {

struct DispatchDecision {
    // The build whose executable is started before this process ends; none: stay.
    std::optional<std::string_view> startBuild;
    // Staying on a screen no build is laid out for: show the screen-size notice.
    bool showNotice = false;

    friend bool operator==(const DispatchDecision&, const DispatchDecision&) = default;
};

// The first row of the hand-over table that matches the screen, in the
// running build's column.
DispatchDecision dispatchFor(DispatchColumn column, PixelSize screen);

}  // namespace kelvo
