// The beat trackers measured on synthesised dance music with known beats and
// known 1s: eight dances, each clean, with noise 10 dB below the music, and
// as a phone hears it (300 to 3400 Hz); half of them begin with a few seconds
// of speech-like sound. For each track and tracker: the tempo found, the beat
// F-measure at +-70 ms, whether the count 1 is in place, and the analysis
// time (processor time of the analysing thread, and the wall clock). Run it on one core: `taskset -c 0 kelvo_beat_tracking_table [seconds]`.
//
// Trackers: qm-dsp (the one the program uses) with the dance's tempo and
// counts as hints, as a tapped or corrected grid gives them; qm-dsp without
// hints (the analysis of a newly added lesson); aubio, which takes no tempo
// hint and finds no 1 (its 1 is taken to be the first beat it reports after
// the music starts).
#include <aubio/aubio.h>

#include <chrono>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "dance_track.h"
#include "library/beat_grid.h"
#include "music/beat_tracker.h"

namespace {

using namespace kelvo;
using demo::DanceTrack;
using demo::TrackRecipe;

constexpr double tolerance = 0.070;

// Beat F-measure: found and true beats paired one to one within the tolerance.
double fMeasure(const std::vector<double>& found, const std::vector<double>& truth)
{
    if (found.empty() || truth.empty())
        return 0;
    std::size_t j = 0, hits = 0;
    for (const double t : truth) {
        while (j < found.size() && found[j] < t - tolerance)
            ++j;
        if (j < found.size() && std::abs(found[j] - t) <= tolerance) {
            ++hits;
            ++j;
        }
    }
    const double precision = static_cast<double>(hits) / static_cast<double>(found.size());
    const double recall = static_cast<double>(hits) / static_cast<double>(truth.size());
    return precision + recall > 0 ? 2 * precision * recall / (precision + recall) : 0;
}

// The 1 is right when at least 80 % of the true 1s fall on a beat counted 1.
bool oneRight(const BeatGrid& grid, const DanceTrack& track)
{
    if (grid.beats.empty())
        return false;
    std::size_t right = 0;
    for (const double one : track.ones) {
        const auto count = countAt(grid, one + tolerance);
        const auto beat = std::upper_bound(grid.beats.begin(), grid.beats.end(), one + tolerance);
        if (count == 1 && beat != grid.beats.begin() && std::abs(*(beat - 1) - one) <= tolerance)
            ++right;
    }
    return static_cast<double>(right) >= 0.8 * static_cast<double>(track.ones.size());
}

std::optional<BeatGrid> aubioGrid(const std::vector<float>& samples, double musicStart, int counts)
{
    constexpr uint_t hop = 512, window = 1024;
    aubio_tempo_t* tempo = new_aubio_tempo("default", window, hop, trackerSampleRate);
    fvec_t* in = new_fvec(hop);
    fvec_t* out = new_fvec(1);
    BeatGrid grid;
    grid.countsPerCycle = counts;
    for (std::size_t at = 0; at + hop <= samples.size(); at += hop) {
        for (uint_t k = 0; k < hop; ++k)
            in->data[k] = samples[at + k];
        aubio_tempo_do(tempo, in, out);
        if (out->data[0] != 0) {
            const double t = aubio_tempo_get_last_s(tempo);
            if (grid.beats.empty() || t > grid.beats.back())
                grid.beats.push_back(t);
        }
    }
    del_fvec(out);
    del_fvec(in);
    del_aubio_tempo(tempo);
    const auto first = std::lower_bound(grid.beats.begin(), grid.beats.end(), musicStart - tolerance);
    grid.firstOne = static_cast<int>((first - grid.beats.begin()) % counts);
    if (!isValidGrid(grid))
        return std::nullopt;
    return grid;
}

// The analysis time on its core: the processor time of this thread, which
// neighbours on a shared machine do not stretch as they stretch the wall clock.
double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Tracker {
    const char* name;
    std::function<std::optional<BeatGrid>(const DanceTrack&, const demo::DanceStyle&, double musicStart)> run;
};

}  // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 180.0;
    const Tracker trackers[] = {
        {"qm-dsp, hint",
         [](const DanceTrack& track, const demo::DanceStyle& style, double) {
             return trackBeats(track.samples, {style.bpm, style.countsPerCycle});
         }},
        {"qm-dsp, no hint", [](const DanceTrack& track, const demo::DanceStyle&, double) { return trackBeats(track.samples); }},
        {"aubio",
         [](const DanceTrack& track, const demo::DanceStyle& style, double start) {
             return aubioGrid(track.samples, start, style.countsPerCycle);
         }},
    };
    const char* versions[] = {"clean", "noisy", "phone"};

    std::printf("%-22s %-16s %8s %6s %6s %5s %8s %8s\n", "track", "tracker", "tempo", "true", "F", "1", "cpu s", "wall s");
    struct Summary {
        int tracks = 0, fOk = 0, onesOk = 0;
        double slowest = 0, lowestF = 1;
    };
    std::vector<Summary> summaries(std::size(trackers));
    for (const demo::DanceStyle& style : demo::danceStyles()) {
        for (int v = 0; v < 3; ++v) {
            TrackRecipe recipe;
            recipe.style = style;
            recipe.seconds = seconds;
            // Every other dance begins with five seconds of talk.
            const bool talk = style.name == "waltz" || style.name == "cha-cha" || style.name == "tango" ||
                              style.name == "jive";
            recipe.introSeconds = talk ? 5.0 : 0.0;
            recipe.version = static_cast<TrackRecipe::Version>(v);
            recipe.seed = static_cast<unsigned>(7 + v);
            const DanceTrack track = demo::makeDanceTrack(recipe);
            const std::string name = style.name + (talk ? "+talk " : " ") + versions[v];

            for (std::size_t k = 0; k < std::size(trackers); ++k) {
                const Tracker& tracker = trackers[k];
                const auto start = std::chrono::steady_clock::now();
                const double startCpu = threadCpuSeconds();
                const std::optional<BeatGrid> grid = tracker.run(track, style, recipe.introSeconds);
                const double took = threadCpuSeconds() - startCpu;
                const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

                const double f = grid ? fMeasure(grid->beats, track.beats) : 0;
                const bool one = grid && oneRight(*grid, track);
                std::printf("%-22s %-16s %8.1f %6.0f %6.3f %5s %8.3f %8.3f\n", name.c_str(), tracker.name,
                            grid ? gridTempo(*grid) : 0.0, style.bpm, f, one ? "right" : "wrong", took, wall);
                std::fflush(stdout);
                Summary& summary = summaries[k];
                ++summary.tracks;
                summary.fOk += f >= 0.95;
                summary.onesOk += one;
                summary.slowest = std::max(summary.slowest, took);
                summary.lowestF = std::min(summary.lowestF, f);
            }
        }
    }
    std::printf("\n");
    for (std::size_t k = 0; k < std::size(trackers); ++k) {
        const Summary& s = summaries[k];
        std::printf("%s: F >= 0.95 on %d of %d tracks (lowest %.3f), 1 right on %d of %d, slowest %.3f s of processor time\n",
                    trackers[k].name, s.fOk, s.tracks, s.lowestF, s.onesOk, s.tracks, s.slowest);
    }
    return 0;
}
