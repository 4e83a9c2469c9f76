/*
 * Holds the current lesson's beat grid in memory and in step with its file. open loads it; change,
 * setCountsPerCycle and tap build a new grid and pass it to keep, which stores it, counts the
 * change and writes the file. adopt takes in an analysis result without going through keep, so it
 * neither writes nor counts as a change by hand. An empty code_ stands for no current lesson: tap
 * and adopt then return false, and keepAgain writes nothing.
 */
#include "player/lesson_counts.h"

#include <algorithm>

namespace kelvo {

// handChanges_ is not reset here but runs on from lesson to lesson. Clearing the taps keeps a run
// begun on one lesson from setting the grid of the next.
void LessonCounts::open(const std::optional<std::string>& trimmedCode, const LibraryFiles& files)
{
    files_ = files;
    code_ = trimmedCode.value_or(std::string());
    stored_ = trimmedCode ? readBeatGridFile(*trimmedCode, files_) : StoredBeats::none();
    taps_.clear();
}

std::optional<int> LessonCounts::countAt(double seconds) const
{
    if (!hasGrid())
        return std::nullopt;
    return kelvo::countAt(stored_.grid, seconds);
}

std::vector<int> LessonCounts::countInCounts() const
{
    if (!hasGrid())
        return {};
    const int cycle = stored_.grid.countsPerCycle;
    std::vector<int> counts;
    // The lower bound of 1 serves short cycles: 6 counts give 3, 4, 5, 6, while 3 counts give 1,
    // 2, 3 and not 0, 1, 2, 3.
    for (int count = std::max(1, cycle - 3); count <= cycle; ++count)
        counts.push_back(count);
    return counts;
}

double LessonCounts::beatSeconds() const
{
    // A tempo of 120 gives 0.5 seconds. Zero doubles as the answer for no grid and for no usable
    // tempo, which also avoids dividing by zero.
    const double bpm = hasGrid() ? gridTempo(stored_.grid) : 0;
    return bpm > 0 ? 60.0 / bpm : 0;
}

bool LessonCounts::change(BeatGrid (*correction)(const BeatGrid&))
{
    if (!hasGrid())
        return false;
    BeatGrid changed = correction(stored_.grid);
    // A correction with no effect, or one that yields an invalid grid, stops here, so the file is
    // not rewritten and handChanges_ does not move.
    if (changed == stored_.grid || !isValidGrid(changed))
        return false;
    keep(std::move(changed));
    return true;
}

bool LessonCounts::setCountsPerCycle(int counts)
{
    if (!hasGrid() || counts == stored_.grid.countsPerCycle)
        return false;
    keep(withCountsPerCycle(stored_.grid, counts));
    return true;
}

bool LessonCounts::adopt(const std::string& trimmedCode, const BeatFinding& finding)
{
    // An analysis may end after the user has moved to another lesson; comparing codes keeps its
    // grid from landing on the wrong one.
    if (code_.empty() || trimmedCode != code_)
        return false;
    switch (finding.outcome) {
    case BeatFinding::Outcome::found: stored_ = StoredBeats::of(finding.grid); break;
    case BeatFinding::Outcome::noSound: stored_ = StoredBeats::silent(); break;
    case BeatFinding::Outcome::noBeat:
    case BeatFinding::Outcome::failed: break;  // the grid kept before, if any, stays
    }
    // True means the finding belonged to this lesson, even when no beat was found and the grid
    // held is unchanged.
    return true;
}

bool LessonCounts::tap(double clockSeconds, double videoSeconds, double speed, double lengthSeconds)
{
    if (code_.empty())
        return false;
    // The gap is measured from the last tap, not from the start of the run, so a run may last as
    // long as the tapping goes on.
    if (!taps_.empty() && clockSeconds - taps_.back() > maxTapGap)
        taps_.clear();
    // Video position and speed are taken at the first tap alone; what later taps pass for them is
    // not used.
    if (taps_.empty()) {
        firstTapVideoSeconds_ = videoSeconds;
        tapSpeed_ = speed > 0 ? speed : 1;
    }
    taps_.push_back(clockSeconds);
    const std::optional<TappedBeat> tapped = tempoFromTaps(taps_);
    if (!tapped || tapped->bpm <= 0)
        return false;
    // The taps' clock runs at the music's pace as heard: at a practice speed
    // the video's own beat is that much longer or shorter.
    const double bpm = tapped->bpm / tapSpeed_;
    // Clock time since the first tap is turned into video time. At speed 0.5, with the first tap
    // at 10 s of video and the 1 two clock seconds later, the 1 lies at 11 s.
    const double oneAt = std::max(0.0, firstTapVideoSeconds_ + (tapped->firstOne - taps_.front()) * tapSpeed_);
    const int counts = hasGrid() ? stored_.grid.countsPerCycle : defaultCountsPerCycle;
    // The length is stretched to at least two beats past the 1, so a length of 0 still gives
    // steadyGrid a span to fill; at 120 beats a minute that is one second.
    BeatGrid grid = steadyGrid(bpm, oneAt, counts, std::max(lengthSeconds, oneAt + 2 * 60.0 / bpm), true);
    if (!isValidGrid(grid))
        return false;
    keep(std::move(grid));
    return true;
}

void LessonCounts::keep(BeatGrid grid)
{
    // Stored before keepAgain runs, because that writes whatever stored_ holds.
    stored_ = StoredBeats::of(std::move(grid));
    ++handChanges_;
    keepAgain();
}

void LessonCounts::keepAgain() const
{
    // A grid that cannot be written is still used while the lesson is current.
    if (!code_.empty())
        writeBeatGridFile(code_, stored_, files_);
}

}  // namespace kelvo
