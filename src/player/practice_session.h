#pragma once
// The practice tools of the lesson that is current, apart from any window or
// video: what they hold (mirror, practice speed, the section loop, the loop
// start A while its end B is awaited, the place the lesson was left), read
// from the lesson's practice file when it becomes current and written back as
// they change. The lesson window asks it what is on and tells the video
// component and the screen reader; nothing here calls either.
//
// Positions come in units (half a frame) of the video shown, with its frames
// a second; the file keeps milliseconds (media/frame_arithmetic).
//
// What is written when:
//   - every change of a tool (mirror, speed, the loop, A marked) rewrites the
//     file, except on a lesson on which no tool was ever used: while every
//     tool is off and the lesson has no file, nothing is written;
//   - the place left is kept the same way, and only when it changes;
//   - "A-0" keeps nothing (writePracticeFile writes nothing for it);
//   - a file that cannot be written only means the tools are not kept.
//
// A kept tool still to come (say the count display on or off, the count-in,
// the current take) is a field of PracticeSettings and its line in
// library/practice_file.cpp (plus its term of toolsOn() when it is a tool);
// it is then changed here through toggle() or set() with that field.
#include <optional>
#include <string>

#include "library/practice_file.h"

namespace kelvo {

class PracticeSession {
public:
    // A lesson counts as left partway when more than this many units (a
    // second at 25 frames a second) lie on each side of the place it was left.
    static constexpr double partwayUnits = 50;

    // The lesson just made current (nothing: no lesson is): its kept tools
    // replace the last lesson's, and no loop start is marked.
    void open(const std::optional<std::string>& trimmedCode);
    // The lesson whose tools these are; "" while none is current.
    const std::string& code() const { return code_; }
    const PracticeSettings& settings() const { return settings_; }

    // A video of the lesson has just loaded: a loop start marked on the
    // video before is forgotten. The kept loop is settings().loop.
    void videoLoaded() { loopStartUnits_.reset(); }

    // An on/off tool flipped and kept; returns its new state.
    bool toggle(bool PracticeSettings::*tool);
    // A tool set to a value and kept; false, and nothing written, when it
    // has that value already.
    template <class Value>
    bool set(Value PracticeSettings::*tool, Value value)
    {
        if (settings_.*tool == value)
            return false;
        settings_.*tool = value;
        keep();
        return true;
    }

    // M.
    bool toggleMirror() { return toggle(&PracticeSettings::mirrored); }
    // Backspace and the menu's speeds.
    bool setSpeed(double speed) { return set(&PracticeSettings::speed, speed); }
    // The speed `steps` along practiceSpeeds from the one set, held at the
    // slowest and the fastest.
    double speedSteppedBy(int steps) const;

    // L, with the position of the frame shown (nothing while no video is
    // loaded): A here, then B here (in either order: the section runs from
    // the earlier to the later), then the loop off.
    struct LoopKey {
        enum Outcome {
            nothing,      // no video to mark on, or B on A's own frame: B waits for another
            startMarked,  // A is marked, B is awaited
            loopSet,      // the section from aUnits to bUnits is kept
            loopOff,      // the loop is off; the video plays on from where it is
        };
        Outcome outcome = nothing;
        double aUnits = 0;
        double bUnits = 0;
    };
    LoopKey loopKey(std::optional<double> unitsShown, double fps);
    // A, while B is awaited.
    std::optional<double> loopStartUnits() const { return loopStartUnits_; }

    // The video is about to be stopped or left at `unitsShown` of
    // `lengthUnits`: the place is kept when it lies partway, forgotten when
    // it lies within partwayUnits of either end.
    void leaveAt(double unitsShown, double lengthUnits, double fps);

private:
    void keep() const;

    std::string code_;
    PracticeSettings settings_;
    std::optional<double> loopStartUnits_;
};

}  // namespace kelvo
