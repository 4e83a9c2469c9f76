#pragma once
// The sound track of a video file, decoded with FFmpeg's libraries into one
// channel at the beat tracker's rate (or another the caller names), for
// analysis away from playback.
#include <optional>
#include <string>
#include <vector>

#include "music/beat_tracker.h"

namespace kelvo {

struct DecodedSound {
    enum class Outcome {
        sound,    // samples hold the track
        noSound,  // the file has no sound track, or nothing in it decodes
        failed,   // the file cannot be opened or read as a video (error says why)
    };
    Outcome outcome = Outcome::failed;
    std::vector<float> samples;  // mono, at the rate asked for
    double durationSeconds = 0;  // the whole file's, as its container gives it (0 when unknown)
    std::string error;
};

DecodedSound decodeSound(const std::string& path, int sampleRate = trackerSampleRate);

}  // namespace kelvo

namespace kelvo {

// The file's length from its container, without decoding; nothing when the
// file cannot be opened or does not say.
std::optional<double> mediaDurationSeconds(const std::string& path);

}  // namespace kelvo
