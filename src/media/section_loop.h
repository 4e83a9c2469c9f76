#pragma once
// A section loop over the frames from position a to position b, in the
// component's position units (half video frames). It knows neither the engine
// nor widgets: MpvVideo and the tests' ScriptedVideo keep positions inside it
// alike.
#include <optional>

namespace kelvo {

struct SectionLoop {
    double a = 0;  // the first position of the section
    double b = 0;  // a position in the section's last frame

    // The loop the window asks for: the two positions in order, each held
    // between 0 and the length; none while nothing is loaded (length 0).
    static std::optional<SectionLoop> make(double a, double b, double length);

    // Whether a position lies in the section: from a up to the end of b's frame.
    bool holds(double units) const;
    // A position kept in the section: one inside stays, any other is a (a
    // step past the end wraps round, one before the start waits at it).
    double keep(double units) const;
    // The frames the section shows, first and last.
    long firstFrame() const;
    long lastFrame() const;
};

}  // namespace kelvo
