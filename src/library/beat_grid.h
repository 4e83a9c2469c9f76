#pragma once
// A lesson's beat grid: the times of the music's beats and which of them are
// counted 1, with the counts per cycle (8 by default, 6 for music in three).
// Beat i is counted ((i - firstOne) mod countsPerCycle) + 1, so firstOne is
// the index of the first beat counted 1 (0 <= firstOne < countsPerCycle; the
// beats before it are the end of a cycle the music starts within).
//
// The operations are pure: they take a grid and give a new one or an answer,
// so the counts display, the loop snapping and the corrections by hand share
// them and the tests check them as tables.
#include <optional>
#include <vector>

namespace kelvo {

struct BeatGrid {
    std::vector<double> beats;  // seconds from the video's first frame, ascending
    int countsPerCycle = 8;
    int firstOne = 0;

    bool operator==(const BeatGrid&) const = default;
};

inline constexpr int defaultCountsPerCycle = 8;
inline constexpr int countsForMusicInThree = 6;
inline constexpr int fewestCountsPerCycle = 2, mostCountsPerCycle = 16;
// The counts a user may choose from the menu.
inline constexpr int offeredCountsPerCycle[] = {8, 6, 4, 3};

// True when the grid can be counted: at least two beats, ascending and not
// negative, and counts and first 1 in range.
bool isValidGrid(const BeatGrid& grid);

// The count (1 to countsPerCycle) of beat i.
int countOfBeat(const BeatGrid& grid, int beatIndex);

// The count shown at time t: that of the last beat at or before t. Nothing
// before the first beat, or more than one beat's length after the last.
std::optional<int> countAt(const BeatGrid& grid, double seconds);

// The index of the beat counted 1 nearest to t; nothing when no beat is a 1.
std::optional<int> nearestOneIndex(const BeatGrid& grid, double seconds);
std::optional<double> nearestOne(const BeatGrid& grid, double seconds);

// The end of the whole cycles after a: the count 1 that starts the cycle after
// them, the whole number of cycles (at least one) chosen so this end is the
// nearest to wantedEnd. a should be a count 1 (see nearestOne); cycles that
// run past the last beat continue at the last beat's length.
double endOfWholeCycles(const BeatGrid& grid, double a, double wantedEnd);

// Tempo and phase from taps in seconds, the first tap of the run counted 1.
// Taps more than maxTapGap apart start over: only the last run counts. A run of
// fewer than four taps gives nothing.
struct TappedBeat {
    double bpm = 0;
    double firstOne = 0;  // the first tap of the run as fitted to the taps' line
};
inline constexpr double maxTapGap = 2.0;
inline constexpr int fewestTaps = 4;
std::optional<TappedBeat> tempoFromTaps(const std::vector<double>& taps);

// A steady grid at bpm with a count 1 at oneAt, covering 0 to lengthSeconds
// (beats before oneAt too when fromStart, else from oneAt on).
BeatGrid steadyGrid(double bpm, double oneAt, int countsPerCycle, double lengthSeconds, bool fromStart);

// The corrections by hand. Each keeps a count 1 where it was (except the
// moves of the 1, which move it by one beat).
BeatGrid withCountsPerCycle(const BeatGrid& grid, int countsPerCycle);
BeatGrid countTwiceAsFast(const BeatGrid& grid);  // a beat between every two
BeatGrid countHalfAsFast(const BeatGrid& grid);   // every other beat, the 1s kept
BeatGrid oneBeatEarlier(const BeatGrid& grid);
BeatGrid oneBeatLater(const BeatGrid& grid);

// Beats a minute from the median beat length (over spans of eight beats);
// 0 for fewer than two beats.
double gridTempo(const BeatGrid& grid);

}  // namespace kelvo
