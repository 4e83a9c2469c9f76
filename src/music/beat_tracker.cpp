#include "music/beat_tracker.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <dsp/onsets/DetectionFunction.h>
#include <dsp/tempotracking/DownBeat.h>
#include <dsp/tempotracking/TempoTrackV2.h>

namespace kelvo {

namespace {

// The detection function's hop and window (11.6 ms and 23 ms at 44.1 kHz),
// the ones the tempo tracker's fixed windows are made for.
constexpr int step = 512;
constexpr int frameLength = 1024;
// The downbeat finder's own rate: 44.1 kHz / 16.
constexpr int decimation = 16;
// The detection function's first values come from a window still filling.
constexpr int skippedValues = 2;
// A beat tracked at detection value i sounds this many hops later: the
// window's onset lies in its second half, and the skipped values.
constexpr double beatLatencyHops = skippedValues + 0.5;
// The tempo tracker looks at 512 values (about 6 s) at a time: a shorter
// lesson's detection function is padded with silence to this length, and the
// beats it gives in the padding are dropped.
constexpr std::size_t shortestOnsets = 1024;
// Quieter than this the sound has no beat to find.
constexpr double silentRms = 1e-4;

double rms(const std::vector<float>& samples)
{
    double sum = 0;
    for (const float s : samples)
        sum += static_cast<double>(s) * s;
    return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

// How strongly the spectral change at the beats repeats every `counts` beats,
// and at which phase: the mean change at the best phase over the mean change.
struct CycleFit {
    double strength = 0;
    int phase = 0;
};

CycleFit fitCycle(const std::vector<double>& changeAtBeat, int counts)
{
    std::vector<double> sum(static_cast<std::size_t>(counts), 0.0);
    std::vector<int> seen(static_cast<std::size_t>(counts), 0);
    for (std::size_t i = 0; i < changeAtBeat.size(); ++i) {
        sum[i % static_cast<std::size_t>(counts)] += changeAtBeat[i];
        ++seen[i % static_cast<std::size_t>(counts)];
    }
    CycleFit fit;
    double total = 0, best = -1;
    for (int p = 0; p < counts; ++p) {
        const double mean = seen[static_cast<std::size_t>(p)] ? sum[static_cast<std::size_t>(p)] / seen[static_cast<std::size_t>(p)] : 0;
        total += mean;
        if (mean > best) {
            best = mean;
            fit.phase = p;
        }
    }
    fit.strength = total > 0 ? best / (total / counts) : 0;
    return fit;
}

}  // namespace

std::optional<BeatGrid> trackBeats(const std::vector<float>& samples, const TrackerHints& hints)
{
    if (samples.size() < static_cast<std::size_t>(trackerSampleRate) * 2 || rms(samples) < silentRms)
        return std::nullopt;

    DFConfig config{};
    config.stepSize = step;
    config.frameLength = frameLength;
    config.DFType = DF_COMPLEXSD;
    config.dbRise = 3;
    config.adaptiveWhitening = false;
    config.whiteningRelaxCoeff = -1;
    config.whiteningFloor = -1;
    DetectionFunction detection(config);
    DownBeat downBeat(trackerSampleRate, decimation, step);

    const std::size_t hops = samples.size() / step;
    std::vector<double> frame(frameLength);
    std::vector<float> block(step);
    std::vector<double> onsets;
    onsets.reserve(hops);
    for (std::size_t h = 0; h < hops; ++h) {
        const std::size_t start = h * step;
        for (int k = 0; k < frameLength; ++k) {
            const std::size_t at = start + static_cast<std::size_t>(k);
            frame[static_cast<std::size_t>(k)] = at < samples.size() ? samples[at] : 0.0;
        }
        const double value = detection.processTimeDomain(frame.data());
        if (h >= skippedValues)
            onsets.push_back(value);
        std::copy_n(samples.begin() + static_cast<long>(start), step, block.begin());
        downBeat.pushAudioBlock(block.data());
    }
    while (!onsets.empty() && onsets.back() <= 0)
        onsets.pop_back();
    if (onsets.size() < 64)
        return std::nullopt;
    const double lastFrame = static_cast<double>(onsets.size());
    if (onsets.size() < shortestOnsets)
        onsets.resize(shortestOnsets, 0.0);

    TempoTrackV2 tracker(trackerSampleRate, step);
    std::vector<double> beatPeriod(onsets.size(), 0.0), tempi, beatFrames;
    tracker.calculateBeatPeriod(onsets, beatPeriod, tempi, hints.bpm.value_or(120.0), hints.bpm.has_value());
    tracker.calculateBeats(onsets, beatPeriod, beatFrames);
    beatFrames.erase(std::remove_if(beatFrames.begin(), beatFrames.end(), [&](double f) { return f >= lastFrame; }),
                     beatFrames.end());
    if (beatFrames.size() < 4)
        return std::nullopt;

    // The spectral change at each beat (none at the first): harmony changes
    // on the 1 of a phrase.
    std::size_t bufferedLength = 0;
    const float* buffered = downBeat.getBufferedAudio(bufferedLength);
    std::vector<int> downBeats;
    downBeat.setBeatsPerBar(4);
    downBeat.findDownBeats(buffered, bufferedLength, beatFrames, downBeats);
    std::vector<double> change;
    downBeat.getBeatSD(change);
    change.insert(change.begin(), 0.0);

    BeatGrid grid;
    for (const double f : beatFrames) {
        const double seconds = (f + beatLatencyHops) * step / trackerSampleRate;
        if (seconds >= 0 && (grid.beats.empty() || seconds > grid.beats.back()))
            grid.beats.push_back(seconds);
    }
    change.resize(grid.beats.size(), 0.0);

    CycleFit fit;
    if (hints.countsPerCycle) {
        grid.countsPerCycle = *hints.countsPerCycle;
        fit = fitCycle(change, grid.countsPerCycle);
    } else {
        const CycleFit inThree = fitCycle(change, countsForMusicInThree);
        const CycleFit inFour = fitCycle(change, defaultCountsPerCycle);
        const bool three = inThree.strength > inFour.strength;
        grid.countsPerCycle = three ? countsForMusicInThree : defaultCountsPerCycle;
        fit = three ? inThree : inFour;
    }
    grid.firstOne = fit.phase;
    if (!isValidGrid(grid))
        return std::nullopt;
    return grid;
}

}  // namespace kelvo
