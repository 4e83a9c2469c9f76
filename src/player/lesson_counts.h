#pragma once
// The beat grid of the lesson that is current, apart from any window or
// video: read from the lesson's grid file when it becomes current, changed
// by hand (counts per cycle, twice or half as fast, the 1 a beat earlier or
// later, the tempo tapped) and kept at once, and replaced by what an
// analysis found. The lesson window asks it for the count at a time and tells
// the count display; nothing here draws or plays.
#include <optional>
#include <string>
#include <vector>

#include "library/beat_grid.h"
#include "library/beat_grid_file.h"
#include "library/library_files.h"
#include "music/lesson_beats.h"

namespace kelvo {

class LessonCounts {
public:
    // The lesson just made current (nothing: none is) in the library of
    // `files`: its kept grid, and no taps.
    void open(const std::optional<std::string>& trimmedCode, const LibraryFiles& files = LibraryFiles::installed());
    const std::string& code() const { return code_; }
    const LibraryFiles& files() const { return files_; }
    const StoredBeats& stored() const { return stored_; }
    bool hasGrid() const { return stored_.state == StoredBeats::State::grid; }
    bool noSound() const { return stored_.state == StoredBeats::State::noSound; }
    const BeatGrid& grid() const { return stored_.grid; }
    // Counts the grid's changes by hand, so an analysis that ends after one
    // can tell that its result came too late.
    int handChanges() const { return handChanges_; }
    // Writes the grid held again (after an analysis overwrote the file with
    // a result this lesson no longer wants).
    void keepAgain() const;

    // The count shown at a time of the video, in seconds; nothing without a
    // grid, before its first beat or well after its last.
    std::optional<int> countAt(double seconds) const;
    // The counts that lead into a cycle: its last four (all of them for a
    // cycle shorter than four), e.g. 5, 6, 7, 8 with eight counts.
    std::vector<int> countInCounts() const;
    // Seconds a beat lasts at the grid's tempo; 0 without a grid.
    double beatSeconds() const;

    // A correction by hand (see beat_grid.h) applied and kept; false, and
    // nothing changed, without a grid or when the grid stays as it was.
    bool change(BeatGrid (*correction)(const BeatGrid&));
    bool setCountsPerCycle(int counts);

    // What an analysis of this lesson found (the analysis keeps its own
    // result; this only takes it in). A finding of another lesson is ignored:
    // false then. No beat, or a failure, leaves the grid held as it was.
    bool adopt(const std::string& trimmedCode, const BeatFinding& finding);

    // A tap along the music at `clockSeconds` (a steady clock) while the video
    // shows `videoSeconds` and plays at `speed` (1 while it does not play).
    // Taps more than maxTapGap apart start over, the first tap of a run is a
    // count 1; from the fourth tap of a run on, each tap sets the grid to the
    // tapped tempo and phase over the video's `lengthSeconds`, keeps it and
    // returns true.
    bool tap(double clockSeconds, double videoSeconds, double speed, double lengthSeconds);
    int tapsInRun() const { return static_cast<int>(taps_.size()); }

private:
    void keep(BeatGrid grid);

    LibraryFiles files_ = LibraryFiles::installed();
    std::string code_;
    int handChanges_ = 0;
    StoredBeats stored_;
    std::vector<double> taps_;       // the current run's taps, clock seconds
    double firstTapVideoSeconds_ = 0;
    double tapSpeed_ = 1;
};

}  // namespace kelvo
