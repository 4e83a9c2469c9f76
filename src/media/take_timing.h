#pragma once
// Where a take stands against the lesson it follows, and how a playing
// take is kept on the lesson's clock: pure arithmetic, no engine.
//
// The take shows the lesson's moment t at its own time t + offset. Times are
// seconds from each video's first frame.
namespace kelvo::takes {

// The take's time due while the lesson shows `lessonSeconds`.
double dueSeconds(double lessonSeconds, long offsetMs);

enum class Side { before, inside, after };
// Whether the take has a picture at `takeSeconds`: before its first frame,
// after its last (the length is where the last frame ends), or inside.
Side sideOf(double takeSeconds, double takeLength);

// What a playing take does to stay on the lesson's clock, told the time due
// and the time of the frame it shows (the latest at or before its own
// clock's time, so in step it trails by half a frame on average).
struct Correction {
    enum Kind { speed, seek };
    Kind kind = speed;
    double value = 0;  // speed: the engine's speed; seek: the time to seek to
};
// Far off (a jump of the lesson, a loop's turn, a seek that landed late) it
// seeks; a few frames off it runs a little faster or slower until it is back,
// never more than a tenth away from the lesson's speed; within a quarter frame
// of being in step it runs at the lesson's speed. `seekLead` is added to a
// seek's target: the time the seek itself takes, by which the lesson is on.
Correction correctionFor(double dueSeconds, double shownSeconds, double takeFps, double speed, double seekLead);

// Beyond this the take seeks rather than catching up by its speed.
inline constexpr double seekBeyondSeconds = 0.5;
// How fast a drift is made up: the drift is gone in about this time.
inline constexpr double catchUpSeconds = 0.5;
inline constexpr double largestNudge = 0.1;

}  // namespace kelvo::takes
