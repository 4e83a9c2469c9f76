/*
 * Counts, corrects and builds beat grids, held as ascending beat times plus the index of the first
 * beat counted 1. Counts are not stored: countOfBeat derives them from firstOne and
 * countsPerCycle, so a correction only has to change the times or these two numbers. modulo then
 * wraps firstOne back into the first cycle. Most functions rely on the rules isValidGrid checks,
 * such as ascending times and a positive countsPerCycle, without checking them again.
 */
#include "library/beat_grid.h"

#include <algorithm>
#include <cmath>

namespace kelvo {

namespace {

// The remainder in C++ takes the sign of value, so -2 % 8 is -2 and is raised here to 6. divisor
// must be above 0.
int modulo(long value, int divisor)
{
    const long rest = value % divisor;
    return static_cast<int>(rest < 0 ? rest + divisor : rest);
}

int beatCount(const BeatGrid& grid) { return static_cast<int>(grid.beats.size()); }

// The length of the beat before index i (the first beat's: the one after it).
double beatLengthAt(const BeatGrid& grid, int i)
{
    const int n = beatCount(grid);
    // Needs at least two beats: with fewer, the upper bound falls below 1, which std::clamp does
    // not allow.
    i = std::clamp(i, 1, n - 1);
    return grid.beats[static_cast<std::size_t>(i)] - grid.beats[static_cast<std::size_t>(i - 1)];
}

// The time of beat i, continuing past the last beat at its length.
double beatTime(const BeatGrid& grid, long i)
{
    const int n = beatCount(grid);
    if (i < n)
        return grid.beats[static_cast<std::size_t>(std::max(0L, i))];
    // With beats at 0, 0.5 and 1.0, beat 5 falls at 1.0 + 3 * 0.5 = 2.5.
    return grid.beats.back() + static_cast<double>(i - (n - 1)) * beatLengthAt(grid, n - 1);
}

}  // namespace

bool isValidGrid(const BeatGrid& grid)
{
    if (grid.beats.size() < 2 || grid.countsPerCycle < fewestCountsPerCycle ||
        grid.countsPerCycle > mostCountsPerCycle || grid.firstOne < 0 || grid.firstOne >= grid.countsPerCycle)
        return false;
    // The comparisons are negated so that a NaN, which compares false, is rejected too. An
    // infinite first beat fails in the loop, as no later beat can be greater.
    if (!(grid.beats.front() >= 0))
        return false;
    for (std::size_t i = 1; i < grid.beats.size(); ++i)
        if (!(grid.beats[i] > grid.beats[i - 1]) || !std::isfinite(grid.beats[i]))
            return false;
    return true;
}

int countOfBeat(const BeatGrid& grid, int beatIndex)
{
    // With firstOne 2 and 8 counts, beat 0 gives -2, wrapped to 6, so it is counted 7.
    return modulo(static_cast<long>(beatIndex) - grid.firstOne, grid.countsPerCycle) + 1;
}

std::optional<int> countAt(const BeatGrid& grid, double seconds)
{
    if (grid.beats.empty() || seconds < grid.beats.front())
        return std::nullopt;
    const auto after = std::upper_bound(grid.beats.begin(), grid.beats.end(), seconds);
    const int i = static_cast<int>(after - grid.beats.begin()) - 1;
    // A single beat has no length to end it, so its count stays from then on.
    if (i == beatCount(grid) - 1 && grid.beats.size() >= 2 && seconds >= grid.beats.back() + beatLengthAt(grid, i))
        return std::nullopt;
    return countOfBeat(grid, i);
}

std::optional<int> nearestOneIndex(const BeatGrid& grid, double seconds)
{
    std::optional<int> best;
    double bestDistance = 0;
    for (int i = grid.firstOne; i < beatCount(grid); i += grid.countsPerCycle) {
        const double distance = std::abs(grid.beats[static_cast<std::size_t>(i)] - seconds);
        // Strictly nearer, so on a tie the earlier 1 wins.
        if (!best || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

std::optional<double> nearestOne(const BeatGrid& grid, double seconds)
{
    const auto i = nearestOneIndex(grid, seconds);
    if (!i)
        return std::nullopt;
    return grid.beats[static_cast<std::size_t>(*i)];
}

double endOfWholeCycles(const BeatGrid& grid, double a, double wantedEnd)
{
    if (grid.beats.size() < 2)
        return wantedEnd;
    // The beat at a (or the nearest one) starts the first cycle.
    const auto after = std::lower_bound(grid.beats.begin(), grid.beats.end(), a);
    long start = after - grid.beats.begin();
    // Steps back when a lies past the last beat or nearer to the beat before; exactly halfway, the
    // later beat is taken.
    if (start == beatCount(grid) || (start > 0 && a - grid.beats[static_cast<std::size_t>(start - 1)] <
                                                      grid.beats[static_cast<std::size_t>(start)] - a))
        start -= 1;
    long cycles = 1;
    for (;;) {
        const double end = beatTime(grid, start + cycles * grid.countsPerCycle);
        const double next = beatTime(grid, start + (cycles + 1) * grid.countsPerCycle);
        // The ends rise with each cycle, so the first one that the next does not improve on is the
        // nearest; a tie gives fewer cycles. With a beat every 0.5 s from 0, 8 counts, a = 0 and
        // wantedEnd = 9, the ends are 4, 8 and 12, and 8 is returned.
        if (std::abs(next - wantedEnd) >= std::abs(end - wantedEnd))
            return end;
        ++cycles;
    }
}

std::optional<TappedBeat> tempoFromTaps(const std::vector<double>& taps)
{
    // Ends as the start of the last run: a long gap, or a tap not later than the one before,
    // begins a new run.
    std::size_t first = 0;
    for (std::size_t i = 1; i < taps.size(); ++i)
        if (!(taps[i] > taps[i - 1]) || taps[i] - taps[i - 1] > maxTapGap)
            first = i;
    const std::size_t n = taps.size() - first;
    if (taps.empty() || n < static_cast<std::size_t>(fewestTaps))
        return std::nullopt;
    // The line through the taps by least squares: tap k at firstOne + k * beat.
    double sumK = 0, sumT = 0, sumKK = 0, sumKT = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const double t = taps[first + k];
        sumK += static_cast<double>(k);
        sumT += t;
        sumKK += static_cast<double>(k * k);
        sumKT += static_cast<double>(k) * t;
    }
    const double count = static_cast<double>(n);
    // Taps at 1.0, 1.5, 2.0 and 2.5 give (4 * 13 - 6 * 7) / (4 * 14 - 36) = 0.5 s a beat, so 120
    // bpm, and a start of (7 - 0.5 * 6) / 4 = 1.0.
    const double beat = (count * sumKT - sumK * sumT) / (count * sumKK - sumK * sumK);
    if (!(beat > 0))
        return std::nullopt;
    const double start = (sumT - beat * sumK) / count;
    return TappedBeat{60.0 / beat, std::max(0.0, start)};
}

BeatGrid steadyGrid(double bpm, double oneAt, int countsPerCycle, double lengthSeconds, bool fromStart)
{
    BeatGrid grid;
    grid.countsPerCycle = countsPerCycle;
    if (!(bpm > 0) || !(lengthSeconds > 0) || countsPerCycle < 1)
        return grid;
    const double beat = 60.0 / bpm;
    // The whole beats that fit before oneAt. The small addition keeps a quotient just under a
    // whole number from losing a beat.
    long before = fromStart ? static_cast<long>(std::floor(oneAt / beat + 1e-9)) : 0;
    for (long i = -before;; ++i) {
        const double t = oneAt + static_cast<double>(i) * beat;
        if (t > lengthSeconds)
            break;
        // A beat left out before 0 is taken off before, which thus stays the index of the beat at
        // oneAt, even when negative.
        if (t >= 0)
            grid.beats.push_back(t);
        else
            --before;
    }
    // At 120 bpm with oneAt 1.2, the beats start at 0.2, 0.7 and 1.2, so firstOne is 2.
    grid.firstOne = modulo(before, countsPerCycle);
    return grid;
}

BeatGrid withCountsPerCycle(const BeatGrid& grid, int countsPerCycle)
{
    BeatGrid changed = grid;
    changed.countsPerCycle = countsPerCycle;
    // Going from 8 counts to 6, firstOne 7 becomes 1, and beat 7 is still counted 1.
    changed.firstOne = modulo(grid.firstOne, countsPerCycle);
    return changed;
}

BeatGrid countTwiceAsFast(const BeatGrid& grid)
{
    BeatGrid changed = grid;
    changed.beats.clear();
    for (std::size_t i = 0; i < grid.beats.size(); ++i) {
        changed.beats.push_back(grid.beats[i]);
        if (i + 1 < grid.beats.size())
            changed.beats.push_back((grid.beats[i] + grid.beats[i + 1]) / 2);
    }
    // Old beat i is now beat 2i. With 8 counts, firstOne 5 gives 10, wrapped to 2, and beat 10 is
    // counted 1.
    changed.firstOne = modulo(2L * grid.firstOne, grid.countsPerCycle);
    return changed;
}

BeatGrid countHalfAsFast(const BeatGrid& grid)
{
    // Four beats are the fewest that leave two when the first one is dropped.
    if (grid.beats.size() < 4)
        return grid;
    BeatGrid changed = grid;
    changed.beats.clear();
    // Keeps the beats whose index is odd or even as firstOne is, so the first 1 survives: firstOne
    // 5 keeps beats 1, 3, 5, and beat 5 becomes beat 2.
    const std::size_t parity = static_cast<std::size_t>(grid.firstOne % 2);
    for (std::size_t i = parity; i < grid.beats.size(); i += 2)
        changed.beats.push_back(grid.beats[i]);
    // The first 1 is now beat firstOne / 2 of the kept beats; the cycle keeps
    // its counts, so it lasts twice as long.
    changed.firstOne = modulo(grid.firstOne / 2, grid.countsPerCycle);
    return changed;
}

BeatGrid oneBeatEarlier(const BeatGrid& grid)
{
    BeatGrid changed = grid;
    changed.firstOne = modulo(grid.firstOne - 1L, grid.countsPerCycle);
    return changed;
}

BeatGrid oneBeatLater(const BeatGrid& grid)
{
    BeatGrid changed = grid;
    changed.firstOne = modulo(grid.firstOne + 1L, grid.countsPerCycle);
    return changed;
}

double gridTempo(const BeatGrid& grid)
{
    if (grid.beats.size() < 2)
        return 0;
    // The median length of spans of up to eight beats: a tracker's beats sit
    // on its hop, and a longer span averages that away.
    const std::size_t span = std::min<std::size_t>(8, grid.beats.size() - 1);
    std::vector<double> lengths;
    for (std::size_t i = span; i < grid.beats.size(); ++i)
        lengths.push_back((grid.beats[i] - grid.beats[i - span]) / static_cast<double>(span));
    // There is at least one length, as span is below the number of beats. Of an even number of
    // lengths this takes the upper middle one.
    const auto middle = lengths.begin() + static_cast<long>(lengths.size() / 2);
    std::nth_element(lengths.begin(), middle, lengths.end());
    return *middle > 0 ? 60.0 / *middle : 0;
}

}  // namespace kelvo
