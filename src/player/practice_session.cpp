/*
 * Keeps one lesson's tool settings in memory and copies each change to that lesson's practice
 * file. open comes first and picks the lesson; toggle, loopKey and leaveAt then change settings_
 * and pass through keep, which decides whether anything is written. While code_ is empty, changes
 * still take effect in memory but reach no file. A loop start waiting for its end lives only in
 * loopStartUnits_ and is never written.
 */
#include "player/practice_session.h"

#include <algorithm>
#include <iterator>

#include "media/frame_arithmetic.h"

namespace kelvo {

void PracticeSession::open(const std::optional<std::string>& trimmedCode)
{
    code_ = trimmedCode.value_or(std::string());
    settings_ = trimmedCode ? readPracticeFile(*trimmedCode) : PracticeSettings{};
    loopStartUnits_.reset();
}

bool PracticeSession::toggle(bool PracticeSettings::*tool)
{
    settings_.*tool = !(settings_.*tool);
    keep();
    return settings_.*tool;
}

// Only computes a speed; setSpeed is what stores one.
double PracticeSession::speedSteppedBy(int steps) const
{
    const auto* first = std::begin(practiceSpeeds);
    // The search stops at the last entry instead of past it, so a speed above the whole table
    // still gives an entry that can be read. The table must be in ascending order. A speed between
    // two entries counts as the faster of them.
    const auto* last = std::end(practiceSpeeds) - 1;
    const auto* now = std::lower_bound(first, last, settings_.speed);
    return *std::clamp(now + steps, first, last);
}

PracticeSession::LoopKey PracticeSession::loopKey(std::optional<double> unitsShown, double fps)
{
    LoopKey step;
    // Tested before unitsShown, so a kept loop can be turned off even while no video is loaded.
    if (settings_.loop) {
        settings_.loop.reset();
        loopStartUnits_.reset();
        step.outcome = LoopKey::loopOff;
    } else if (!unitsShown) {
        return step;  // no frame to mark
    } else if (!loopStartUnits_) {
        loopStartUnits_ = *unitsShown;
        step.outcome = LoopKey::startMarked;
    } else {
        // With A marked at 120 and B pressed at 80, the section is 80 to 120; at 25 frames a
        // second it is kept as 1600 to 2400 ms.
        step.aUnits = std::min(*loopStartUnits_, *unitsShown);
        step.bUnits = std::max(*loopStartUnits_, *unitsShown);
        if (step.aUnits == step.bUnits)
            return LoopKey{};  // a section needs two frames: B waits for another one
        loopStartUnits_.reset();
        settings_.loop = PracticeLoop{frames::millisecondsOfUnits(step.aUnits, fps),
                                      frames::millisecondsOfUnits(step.bUnits, fps)};
        step.outcome = LoopKey::loopSet;
    }
    keep();
    return step;
}

void PracticeSession::leaveAt(double unitsShown, double lengthUnits, double fps)
{
    if (code_.empty())
        return;
    // Both comparisons are strict: in a video of 1000 units, 50 and 950 still count as the ends. A
    // video of 100 units or less has no partway place at all.
    const bool partway = unitsShown > partwayUnits && unitsShown + partwayUnits < lengthUnits;
    const std::optional<long> leftAt =
        partway ? std::optional(frames::millisecondsOfUnits(unitsShown, fps)) : std::nullopt;
    // Compared in milliseconds, as kept, so leaving again at the same place does not rewrite the
    // file.
    if (leftAt == settings_.leftAtMs)
        return;
    settings_.leftAtMs = leftAt;
    keep();
}

void PracticeSession::keep() const
{
    // A lesson on which no tool was ever used gets no file.
    if (code_.empty() || (!settings_.toolsOn() && !hasPracticeFile(code_)))
        return;
    // A file that cannot be written only means the tools are not kept.
    writePracticeFile(code_, settings_);
}

}  // namespace kelvo
