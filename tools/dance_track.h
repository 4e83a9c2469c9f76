#pragma once
// Synthesised dance music with known beats: drums, bass and a chord at a
// dance's tempo and metre, for the beat-tracking benchmark, the tests of the
// beat grid and the demo lessons' sound. The chord changes at every count 1
// (each cycle of counts gets the next chord of a I-IV-V-I round), as dance
// music changes harmony on its phrase starts; the bass and kick mark each
// bar's first beat. Same style, same samples.
#include <string>
#include <vector>

namespace kelvo::demo {

struct DanceStyle {
    std::string name;
    double bpm = 120;
    int beatsPerBar = 4;
    int countsPerCycle = 8;
    bool swing = false;       // hi-hat in swung (triplet) eighths
    bool staccato = false;    // short chords and bass on every beat, little hi-hat
    bool chachaAnd = false;   // an extra hit on the "and" of 4 (the "4-and-1")
    bool accentOnTwo = false; // samba's surdo: the strong drum on the bar's second beat
};

// The test set's eight dances: waltz 87 in three, foxtrot 120, cha-cha 120,
// rumba 100, tango 128 staccato, samba 100 in two, jive 176 swung, quickstep 200.
std::vector<DanceStyle> danceStyles();
DanceStyle danceStyle(const std::string& name);  // one of danceStyles() by name; foxtrot when unknown

struct TrackRecipe {
    DanceStyle style;
    double seconds = 20;       // the whole track, introduction included
    double introSeconds = 0;   // speech-like sound before the music
    enum class Version { clean, noisy, phone } version = Version::clean;
    unsigned seed = 1;
};

struct DanceTrack {
    static constexpr int sampleRate = 44100;
    std::vector<float> samples;  // mono, -1..1
    std::vector<double> beats;   // seconds of every beat of the music
    std::vector<double> ones;    // the beats that are count 1
    int countsPerCycle = 8;
};

DanceTrack makeDanceTrack(const TrackRecipe& recipe);

// 16-bit PCM WAV bytes of mono samples.
std::string wavBytes(const std::vector<float>& samples, int sampleRate);

}  // namespace kelvo::demo
