#pragma once
// Finding the beat grid of a sound: the beats from an onset detection function
// and an offline tempo tracker, and where the count 1 falls from how much the
// sound's spectrum changes at each beat (harmony changes on the phrase's 1),
// both from the qm-dsp library. Music in three is counted in 6, other music
// in 8, unless the counts are given.
#include <optional>
#include <vector>

#include "library/beat_grid.h"

namespace kelvo {

// The sample rate the tracker works at: decoders resample to it.
inline constexpr int trackerSampleRate = 44100;

struct TrackerHints {
    // Beats a minute the music is near (a tapped or earlier grid's tempo):
    // the tracker keeps close to it instead of its own preference near 120.
    std::optional<double> bpm;
    std::optional<int> countsPerCycle;
};

// The grid of mono samples at trackerSampleRate; nothing when the sound has
// too few beats to count (silence, under a few seconds).
std::optional<BeatGrid> trackBeats(const std::vector<float>& samples, const TrackerHints& hints = {});

}  // namespace kelvo
