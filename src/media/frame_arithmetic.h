#pragma once
// Positions count half video frames ("units"): frame n shows from
// d0 + n / fps, where d0 is the time of the file's first frame, and covers
// units 2n and 2n + 1. These functions turn the engine's times into units and
// units into the times to seek to; they know neither the engine nor widgets.
#include <optional>

namespace kelvo::frames {

// The file's frame rate: the container's, else the one the decoder
// estimates, else 25.
double chooseFps(std::optional<double> containerFps, std::optional<double> estimatedFps);

// Frames in a file of `duration` seconds: round(duration x fps); 0 while the
// duration is unknown.
long frameCount(std::optional<double> duration, double fps);

// The length in units: two for every frame.
double lengthUnits(long frames);

// The frame shown at `time` (the engine's time-pos): round((time - d0) x fps),
// held between the first and the last frame.
long frameAtTime(double time, double d0, double fps, long frames);

// The first unit of a frame.
double unitsOfFrame(long frame);

// A position asked for, held between 0 and the length.
double clampUnits(double units, double length);

// The frame that shows a position: units div 2, held between the first and
// the last frame (a position at the length shows the last frame).
long frameOfUnits(double units, long frames);

// Where an exact seek to a frame goes: 0.3 frame before its own time, so that
// rounding in the file's timestamps never lands on the frame before; never
// below 0, since a negative absolute seek would count from the end.
double seekTime(long frame, double d0, double fps);

// A position as a time: milliseconds from the first frame, units x 500 / fps
// (a unit lasts half a frame), to the nearest millisecond. Loop points and
// the place a lesson was left are kept so, whatever the video's rate.
long millisecondsOfUnits(double units, double fps);

// A time kept in milliseconds as a position: the nearest unit.
double unitsOfMilliseconds(long milliseconds, double fps);

// How the picture gets from the frame it shows to the frame asked for.
enum class FrameMove {
    stay,  // it shows it already
    step,  // decode on from the frame shown: the next frame, or a few more
    seek,  // an exact seek, which decodes from the key frame before the target
};

// Frames ahead that stepping reaches faster than a seek: an exact seek into a
// long key-frame interval decodes up to hundreds of frames, a step one. Steps
// cover slow motion and its catching up after a jump; jumps seek.
inline constexpr long stepReach = 8;

// The move from `shown` to `target`; `canStep` when the picture is held (not
// playing, not at the end of the file).
FrameMove moveTo(long target, long shown, bool canStep);

}  // namespace kelvo::frames
