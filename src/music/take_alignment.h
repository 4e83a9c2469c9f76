#pragma once
// Lining a student's take up with its lesson by the music both carry: the
// two sound tracks, decoded at 8 kHz, are cross-correlated with FFTW on the
// band a phone hears (300 to 3400 Hz), each frequency weighted by the
// inverse of its magnitude (phase transform), so the sharp peak comes from
// the music's fine timing rather than its loudest, slowest parts, and a
// room's echo, noise and a phone's tinny sound do not move it.
//
// Convention: the take shows the lesson's moment t at its own time
// t + offset (a take started 3 s before the lesson's music: offset +3).
#include <string>
#include <vector>

namespace kelvo {

// The rate both sounds are decoded at for lining up: a sample is 0.125 ms.
inline constexpr int alignmentSampleRate = 8000;
// The longest stretch of each sound correlated: a lesson's first 15
// minutes, a take's first 5 (its offset holds for the rest of it). Beyond
// these the buffers would pass a few hundred megabytes.
inline constexpr double longestLessonSoundSeconds = 15 * 60;
inline constexpr double longestTakeSoundSeconds = 5 * 60;
// How far the correlation's peak must stand above the spread of the other
// lags (in standard deviations) for the match to count; the other lags of
// two unrelated sounds stay under about 7.
inline constexpr double clearPeakScore = 12;

struct TakeAlignment {
    enum class Outcome {
        linedUp,     // offsetSeconds holds the offset found
        notLinedUp,  // no clear match (no music in common, no sound): offset 0; reason says why
        failed,      // a file cannot be read (reason says why)
    };
    Outcome outcome = Outcome::failed;
    double offsetSeconds = 0;
    double peakScore = 0;  // the peak's height over the spread of the other lags
    std::string reason;
};

// Lines up two mono sounds at the same rate (lesson's, take's); a sound under
// half a second or silent is notLinedUp.
TakeAlignment alignSounds(const std::vector<float>& lesson, const std::vector<float>& take,
                          int sampleRate = alignmentSampleRate);

// Decodes both files' sound and lines them up.
TakeAlignment alignTake(const std::string& lessonVideo, const std::string& takeVideo);

}  // namespace kelvo
