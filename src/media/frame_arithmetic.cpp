/*
 * Converts between seconds, frames, half-frame units and milliseconds, and picks the move that
 * brings a frame on screen. Frames count from 0. The divisions need an fps above 0, which
 * chooseFps provides.
 */
#include "media/frame_arithmetic.h"

#include <algorithm>
#include <cmath>

namespace kelvo::frames {

namespace {

constexpr double defaultFps = 25;
constexpr double seekLead = 0.3;  // in frames

// Gives 0 for an empty file, so the clamps never get an upper bound below their lower one.
long lastFrame(long frames)
{
    return std::max(frames - 1, 0L);
}

}  // namespace

double chooseFps(std::optional<double> containerFps, std::optional<double> estimatedFps)
{
    // Written as !(x > 0) so that a NaN counts as unknown too.
    double fps = containerFps.value_or(0.0);
    if (!(fps > 0))
        fps = estimatedFps.value_or(0.0);
    if (!(fps > 0))
        fps = defaultFps;
    return fps;
}

long frameCount(std::optional<double> duration, double fps)
{
    return duration && *duration > 0 ? std::lround(*duration * fps) : 0;
}

double lengthUnits(long frames)
{
    return double(frames * 2);
}

long frameAtTime(double time, double d0, double fps, long frames)
{
    return std::clamp(std::lround((time - d0) * fps), 0L, lastFrame(frames));
}

double unitsOfFrame(long frame)
{
    return double(frame * 2);
}

double clampUnits(double units, double length)
{
    return std::clamp(units, 0.0, std::max(length, 0.0));
}

long frameOfUnits(double units, long frames)
{
    return std::clamp(long(std::floor(units / 2)), 0L, lastFrame(frames));
}

double seekTime(long frame, double d0, double fps)
{
    // Frame 10 at 25 fps with d0 = 0 seeks to 9.7 / 25 = 0.388 s, between frame 9 at 0.36 s and
    // its own 0.4 s.
    return std::max(0.0, d0 + (double(frame) - seekLead) / fps);
}

long millisecondsOfUnits(double units, double fps)
{
    // 51 units at 25 fps are 1020 ms, and unitsOfMilliseconds turns 1020 back into 51.
    return std::lround(units * 500.0 / fps);
}

double unitsOfMilliseconds(long milliseconds, double fps)
{
    return std::round(double(milliseconds) * fps / 500.0);
}

FrameMove moveTo(long target, long shown, bool canStep)
{
    if (!canStep)
        return FrameMove::seek;
    if (target == shown)
        return FrameMove::stay;
    // Steps go forward only: from frame 10, frame 18 is stepped to, while 19 and 9 are seeks.
    if (target > shown && target - shown <= stepReach)
        return FrameMove::step;
    return FrameMove::seek;
}

}  // namespace kelvo::frames
