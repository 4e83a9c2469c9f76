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

// What a playing take does to stay on the lesson's clock. `lag` is the time
// due less the time of the frame the take shows, as read when the lesson
// showed its frame: in step it lies between 0 and a frame of the take (the
// frame shown is the latest at or before the time due), and a report of the
// take not read yet adds a frame. `averageLag` is that lag averaged over the
// last frames, which is what the speed follows, so that one late report
// moves nothing.
struct Correction {
    enum Kind { speed, seek };
    Kind kind = speed;
    double value = 0;  // speed: the engine's speed; seek: the take's time to seek to
};
// Far off (a jump of the lesson, a loop's turn, a seek that landed late) it
// seeks to the time due plus `seekLead` (what the seek itself takes, by which
// the lesson is on); with the average lag outside 0 to a frame it runs a
// little faster or slower until it is back, never more than a tenth away from
// the lesson's speed; in step it runs at the lesson's speed.
Correction correctionFor(double dueSeconds, double lag, double averageLag, double takeFps, double speed,
                         double seekLead);

// Beyond this the take seeks rather than catching up by its speed.
inline constexpr double seekBeyondSeconds = 0.5;
// How fast a drift is made up: the drift is gone in about this time.
inline constexpr double catchUpSeconds = 0.5;
inline constexpr double largestNudge = 0.1;

}  // namespace kelvo::takes
