#pragma once
// A lesson's beat grid found from its video's sound, or set by hand, and kept
// in av/<code>.beats. Analysis decodes the whole sound track and takes about a
// second for a 3-minute lesson: run it away from the window's thread.
#include <optional>
#include <string>
#include <string_view>

#include "library/beat_grid_file.h"
#include "library/library_files.h"
#include "music/beat_tracker.h"

namespace kelvo {

struct BeatFinding {
    enum class Outcome {
        found,    // grid holds the grid, now kept
        noSound,  // the video has no sound: kept as such, distinct from no grid
        noBeat,   // there is sound but no beat to count in it (nothing kept)
        failed,   // the video could not be read, or the grid not kept (error says why)
    };
    Outcome outcome = Outcome::failed;
    BeatGrid grid;
    std::string error;
};

// The lesson's video in files' av/: <code>.mpg when it is there, else the
// first of the other lesson video extensions present; nothing when none is.
std::optional<std::string> lessonVideoIn(std::string_view trimmedCode, const LibraryFiles& files);

// Analyses the lesson's sound and keeps the result. The hints steer the
// tracker (a corrected grid's tempo and counts).
BeatFinding findLessonBeats(std::string_view trimmedCode, const LibraryFiles& files, const TrackerHints& hints = {});

// The hints a kept grid gives a new analysis: its tempo and counts.
TrackerHints hintsFrom(const StoredBeats& kept);

// Sets the grid by hand: a steady beat at bpm from the count 1 at firstOne
// seconds to the end of the video, and keeps it.
BeatFinding setLessonBeats(std::string_view trimmedCode, const LibraryFiles& files, double bpm, double firstOne,
                           int countsPerCycle);

}  // namespace kelvo
