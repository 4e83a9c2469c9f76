/*
 * Synthesises a dance track in memory and packs samples as WAV bytes. makeDanceTrack steps through
 * the beats of the recipe's style, records their times and lets playBeat add the sounds of each
 * beat to the one buffer held by the Mixer. That buffer is then scaled, degraded for the noisy and
 * phone versions, and moved into the result. Noise and speech draw from a single seeded generator
 * in the Mixer, so the order of the calls is part of the output: an extra hat shifts the random
 * values of what follows it.
 */
#include "dance_track.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>

namespace kelvo::demo {

namespace {

constexpr double pi = std::numbers::pi;
constexpr int rate = DanceTrack::sampleRate;

// The music's sounds, added into one buffer at their times.
class Mixer {
public:
    // The length counts samples, not seconds. The buffer starts silent because voices are summed
    // into it, and its size stays fixed, so add can use it as the end of the track.
    Mixer(std::size_t length, unsigned seed) : out_(length, 0.0f), random_(seed) {}

    std::vector<float>& samples() { return out_; }
    // Gaussian with standard deviation 1, so multiplying by a level gives noise of that RMS level;
    // single values can go beyond -1..1.
    double noise() { return white_(random_); }
    double uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }

    // Runs the voice at once, with its own time counted from 0 in steps of one sample. Voices that
    // keep state between samples, such as kick and speech, depend on being called in order and
    // once per sample. A hat of 0.06 s makes 2646 calls if it fits in the buffer.
    template <class Voice>
    void add(double at, double length, Voice voice)
    {
        // Rounds to the nearest sample: a waltz beat at 0.689655 s falls at 30413.79 and starts on
        // sample 30414.
        const long first = std::lround(at * rate);
        const long count = std::lround(length * rate);
        for (long n = 0; n < count; ++n) {
            const long i = first + n;
            if (i < 0)
                continue;
            // A sound that rings past the end of the track is cut there; later samples would lie
            // further out still.
            if (i >= static_cast<long>(out_.size()))
                return;
            out_[static_cast<std::size_t>(i)] += static_cast<float>(voice(static_cast<double>(n) / rate));
        }
    }

    void kick(double at, double gain)
    {
        // The pitch drops from 160 Hz towards 50 Hz, so the phase is summed step by step;
        // multiplying the momentary frequency by t would bend the pitch wrongly. Capturing it by
        // reference works because add finishes before kick returns.
        double phase = 0;
        add(at, 0.35, [&, gain](double t) {
            phase += 2 * pi * (50 + 110 * std::exp(-t / 0.03)) / rate;
            return gain * std::sin(phase) * std::exp(-t / 0.12);
        });
    }
    void drum(double at, double frequency, double gain)  // a low tom or surdo
    {
        add(at, 0.4, [=](double t) { return gain * std::sin(2 * pi * frequency * t) * std::exp(-t / 0.15); });
    }
    void snare(double at, double gain)
    {
        double last = 0;
        add(at, 0.22, [&, gain](double t) {
            const double n = noise();
            // The difference of neighbouring noise values weakens the low frequencies and leaves
            // the bright rattle.
            const double bright = n - last;
            last = n;
            return gain * (0.7 * bright * std::exp(-t / 0.06) + 0.5 * std::sin(2 * pi * 190 * t) * std::exp(-t / 0.04));
        });
    }
    void hat(double at, double gain)
    {
        double last = 0;
        add(at, 0.06, [&, gain](double t) {
            const double n = noise();
            const double bright = n - last;
            last = n;
            return gain * bright * std::exp(-t / 0.015);
        });
    }
    void block(double at, double frequency, double gain)  // clave, cowbell
    {
        add(at, 0.08, [=](double t) {
            return gain * (std::sin(2 * pi * frequency * t) + 0.5 * std::sin(2 * pi * 1.48 * frequency * t)) *
                   std::exp(-t / 0.02);
        });
    }
    void bass(double at, double frequency, double length, double gain)
    {
        add(at, length, [=](double t) {
            // Three factors: a 5 ms rise, the decay, and a straight fall to zero over the last 20
            // ms. Without that fall the note would stop in mid-wave with a click.
            const double envelope = std::min(1.0, t / 0.005) * std::exp(-t / 0.35) * std::min(1.0, (length - t) / 0.02);
            return gain * envelope * (std::sin(2 * pi * frequency * t) + 0.3 * std::sin(4 * pi * frequency * t));
        });
    }
    void chord(double at, double root, double length, double gain)
    {
        // Equal-tempered major chord: 1.2599 is 2^(4/12), the third, and 1.4983 is 2^(7/12), the
        // fifth, with the octave on top.
        const double notes[] = {root, root * 1.2599, root * 1.4983, root * 2};
        add(at, length, [=](double t) {
            const double envelope = std::min(1.0, t / 0.012) * std::exp(-t / 0.8) * std::min(1.0, (length - t) / 0.03);
            double sum = 0;
            for (const double note : notes)
                for (int h = 1; h <= 4; ++h)
                    sum += std::sin(2 * pi * note * h * t) / (h * h);
            return gain * envelope * sum / 4;
        });
    }

    // Speech-like sound: syllables of a voiced pulse train through two
    // formant resonators, some begun by a hiss, with pauses between phrases.
    void speech(double from, double to)
    {
        double t = from;
        // The last syllable starts before to - 0.2 and lasts at most 0.28 s, so it can overlap the
        // music by less than 0.08 s. With from at 0.2, an introduction of 0.4 s or less gets no
        // speech.
        while (t < to - 0.2) {
            const double length = uniform(0.12, 0.28);
            const double f0 = uniform(105, 170), f1 = uniform(300, 800), f2 = uniform(900, 2300);
            const bool hiss = uniform(0, 1) < 0.4;
            double phase = 0, y1 = 0, y2 = 0, z1 = 0, z2 = 0;
            const auto resonator = [](double frequency, double bandwidth, double& a1, double& a2) {
                // The pole radius r stays below 1, so the ringing dies away; a wider bandwidth
                // makes it die faster. A bandwidth of 90 gives r of about 0.9936.
                const double r = std::exp(-pi * bandwidth / rate);
                a1 = 2 * r * std::cos(2 * pi * frequency / rate);
                a2 = -r * r;
            };
            double a1, a2, b1, b2;
            resonator(f1, 90, a1, a2);
            resonator(f2, 120, b1, b2);
            add(t, length, [&, length, hiss, f0](double s) {
                // Phase counts pitch periods, not radians, and the pitch sinks by 20% over the
                // syllable. Each time it passes 1 a one-sample pulse is sent and the remainder
                // kept, so rounding does not build up. At 105 Hz that is about one pulse in 420
                // samples.
                phase += f0 * (1 - 0.2 * s / length) / rate;
                const double pulse = phase >= 1 ? (phase -= 1, 1.0) : 0.0;
                const double y = pulse + a1 * y1 + a2 * y2;
                y2 = y1;
                y1 = y;
                const double z = pulse + b1 * z1 + b2 * z2;
                z2 = z1;
                z1 = z;
                const double envelope = std::sin(pi * s / length);
                double sample = 0.02 * envelope * (y + 0.6 * z);
                // The hiss is added outside the envelope, which is still near zero in these first
                // 50 ms and would swallow it.
                if (hiss && s < 0.05)
                    sample += 0.15 * noise() * (1 - s / 0.05);
                return sample;
            });
            t += length + (uniform(0, 1) < 0.15 ? uniform(0.3, 0.6) : uniform(0.03, 0.15));
        }
    }

private:
    std::vector<float> out_;
    std::mt19937 random_;
    std::normal_distribution<double> white_{0.0, 1.0};
};

// A second-order filter section (the audio cookbook's low and high pass).
struct Biquad {
    // The five coefficients must stay first and in this order, since pass fills them by position
    // and leaves the four history values at zero. Those values belong to one signal, so each stage
    // of a chain needs its own object.
    double b0, b1, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    static Biquad pass(double frequency, bool high)
    {
        const double w = 2 * pi * frequency / rate, alpha = std::sin(w) / std::numbers::sqrt2;  // Q = 1/sqrt(2)
        const double c = std::cos(w), a0 = 1 + alpha;
        const double b = high ? (1 + c) / 2 : (1 - c) / 2;
        return {b / a0, (high ? -2 * b : 2 * b) / a0, b / a0, -2 * c / a0, (1 - alpha) / a0};
    }
    double operator()(double x)
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

double rms(const std::vector<float>& samples)
{
    double sum = 0;
    for (const float s : samples)
        sum += static_cast<double>(s) * s;
    return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

void normalise(std::vector<float>& samples)
{
    float peak = 0;
    for (const float s : samples)
        peak = std::max(peak, std::abs(s));
    // A silent buffer is left as it is, which avoids dividing by zero. Otherwise the loudest
    // sample ends at 0.9: a peak of 1.8 halves everything.
    if (peak > 0)
        for (float& s : samples)
            s *= 0.9f / peak;
}

// The bar's sounds at beat b (0-based in the bar) starting at time t.
void playBeat(Mixer& mix, const DanceStyle& style, int b, double t, double beat, double root, bool barStart)
{
    // The basses use half of this, the fifth below the octave: a root of 110 Hz gives 164.8 and
    // then 82.4 Hz.
    const double fifth = root * 1.4983;
    // The metre is tested before the staccato flag, so that flag has an effect only in styles that
    // have neither three nor two beats to the bar.
    if (style.beatsPerBar == 3) {  // waltz: bass on 1, chord on 2 and 3
        if (b == 0) {
            mix.kick(t, 0.8);
            mix.bass(t, root, beat * 0.95, 0.5);
            mix.chord(t, root * 2, beat * 2.9, 0.12);
        } else {
            mix.chord(t, root * 2, beat * 0.7, 0.28);
            mix.hat(t, 0.12);
        }
        mix.hat(t, 0.1);
        return;
    }
    if (style.beatsPerBar == 2) {  // samba: surdo answering on 2, shaker in sixteenths
        mix.drum(t, 75, b == 1 ? (style.accentOnTwo ? 0.9 : 0.6) : 0.45);
        mix.bass(t, b == 0 ? root : fifth / 2, beat * 0.8, 0.45);
        if (barStart)
            mix.chord(t, root * 2, beat * 1.9, 0.18);
        for (int s = 0; s < 4; ++s)
            mix.hat(t + s * beat / 4, s == 0 ? 0.18 : 0.09);
        if (b == 0)
            mix.block(t + beat * 0.75, 2200, 0.12);
        return;
    }
    if (style.staccato) {  // tango: every beat marked, short
        mix.bass(t, b % 2 ? fifth / 2 : root, 0.09, 0.6);
        mix.chord(t, root * 2, 0.1, 0.35);
        if (b == 0 || b == 2)
            mix.kick(t, 0.7);
        if (b == 3)
            mix.snare(t, 0.35);
        return;
    }
    // The four-beat dances.
    if (b == 0 || b == 2)
        mix.kick(t, 0.8);
    if (b == 1 || b == 3)
        mix.snare(t, 0.5);
    // Swing puts the second hat two thirds into the beat: at 176 bpm that is 0.227 s of a 0.341 s
    // beat, where straight time would give 0.170 s.
    const double offbeat = style.swing ? beat * 2 / 3 : beat / 2;
    mix.hat(t, 0.15);
    if (style.bpm < 190)
        mix.hat(t + offbeat, style.swing ? 0.12 : 0.08);
    if (barStart)
        mix.chord(t, root * 2, beat * style.beatsPerBar * 0.95, 0.2);
    else
        mix.chord(t, root * 2, beat * 0.5, 0.08);
    // The pattern hangs on the style's name, not on a flag, so a renamed rumba would get the
    // alternating bass below.
    if (style.name == "rumba") {
        mix.bass(t, b < 2 ? root : fifth / 2, beat * 0.9, 0.5);
        if (b == 0 || b == 2)
            mix.block(t + beat * (b == 0 ? 0.75 : 0.5), 2500, 0.15);
    } else {
        mix.bass(t, b % 2 ? fifth / 2 : root, beat * 0.9, 0.5);
    }
    if (style.chachaAnd) {
        mix.block(t, 1100, 0.15);
        if (b == 3) {  // the "and" of 4 before the next 1: cha-cha-cha
            mix.block(t + beat / 2, 1100, 0.2);
            mix.snare(t + beat / 2, 0.25);
        }
    }
}

}  // namespace

std::vector<DanceStyle> danceStyles()
{
    // The braces set name, tempo, beats per bar and counts per cycle; the flags stay false unless
    // set afterwards. In all eight styles the cycle is a whole number of bars, so a count 1 is
    // also the start of a bar.
    std::vector<DanceStyle> styles(8);
    styles[0] = {"waltz", 87, 3, 6};
    styles[1] = {"foxtrot", 120, 4, 8};
    styles[2] = {"cha-cha", 120, 4, 8};
    styles[2].chachaAnd = true;
    styles[3] = {"rumba", 100, 4, 8};
    styles[4] = {"tango", 128, 4, 8};
    styles[4].staccato = true;
    styles[5] = {"samba", 100, 2, 8};
    styles[5].accentOnTwo = true;
    styles[6] = {"jive", 176, 4, 8};
    styles[6].swing = true;
    styles[7] = {"quickstep", 200, 4, 8};
    return styles;
}

DanceStyle danceStyle(const std::string& name)
{
    for (const DanceStyle& style : danceStyles())
        if (style.name == name)
            return style;
    // Picks the fallback by position, so reordering danceStyles would change it.
    return danceStyles()[1];
}

DanceTrack makeDanceTrack(const TrackRecipe& recipe)
{
    const DanceStyle& style = recipe.style;
    const std::size_t length = static_cast<std::size_t>(recipe.seconds * rate);
    Mixer mix(length, recipe.seed);
    DanceTrack track;
    track.countsPerCycle = style.countsPerCycle;
    if (recipe.introSeconds > 0)
        mix.speech(0.2, recipe.introSeconds);

    // A I-IV-V-I round of chords, one chord per cycle of counts.
    const double roots[] = {110.0, 146.83, 164.81, 110.0};
    const double beat = 60.0 / style.bpm;
    const double end = recipe.seconds - 0.3;
    for (int i = 0;; ++i) {
        // Computed from the beat number rather than by repeated adding, so rounding errors do not
        // pile up. A foxtrot of 5 s without introduction has beats at 0, 0.5 and so on to 4.5,
        // with count 1 at 0 and 4.
        const double t = recipe.introSeconds + i * beat;
        if (t > end)
            break;
        const int cycle = i / style.countsPerCycle;
        const int b = i % style.beatsPerBar;
        track.beats.push_back(t);
        if (i % style.countsPerCycle == 0)
            track.ones.push_back(t);
        playBeat(mix, style, b, t, beat, roots[cycle % 4], b == 0);
    }

    std::vector<float>& samples = mix.samples();
    normalise(samples);
    if (recipe.version != TrackRecipe::Version::clean) {
        // In amplitude, -10 dB is about 0.316 of the music's RMS and -25 dB about 0.056.
        const bool phone = recipe.version == TrackRecipe::Version::phone;
        // Noise 10 dB below the music; the phone's own hiss 25 dB below.
        const double noiseLevel = rms(samples) * std::pow(10.0, (phone ? -25.0 : -10.0) / 20);
        // Two high-pass and two low-pass sections in a row cut more steeply than one of each. The
        // copies are taken before the first sample, while the histories are still zero.
        Biquad high1 = Biquad::pass(300, true), high2 = high1, low1 = Biquad::pass(3400, false), low2 = low1;
        for (float& s : samples) {
            double x = s + noiseLevel * mix.noise();
            if (phone)
                x = low2(low1(high2(high1(x))));
            s = static_cast<float>(x);
        }
        // Noise and filtering change the peak, so it is brought back to 0.9.
        normalise(samples);
    }
    track.samples = std::move(samples);
    return track;
}

std::string wavBytes(const std::vector<float>& samples, int sampleRate)
{
    std::string bytes;
    // Writes the low byte first, as WAV requires, whatever the machine's own byte order: 44100
    // becomes 44 AC 00 00 in hex.
    const auto put = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    };
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
    bytes += "RIFF";
    // The RIFF size leaves out its own 8 bytes: 36 for the rest of the 44-byte header, plus the
    // samples.
    put(36 + dataSize, 4);
    bytes += "WAVEfmt ";
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(static_cast<std::uint32_t>(sampleRate), 4);
    put(static_cast<std::uint32_t>(sampleRate * 2), 4);
    put(2, 2);
    put(16, 2);
    bytes += "data";
    put(dataSize, 4);
    for (const float s : samples) {
        // Clamping comes before the conversion, since a value beyond full scale would not fit in
        // 16 bits and would wrap to the other sign.
        const auto value = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767));
        put(static_cast<std::uint16_t>(value), 2);
    }
    return bytes;
}

}  // namespace kelvo::demo
