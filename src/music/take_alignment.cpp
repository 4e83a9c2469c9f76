#include "music/take_alignment.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <mutex>

#include "music/sound_decoding.h"

namespace kelvo {

namespace {

// The band a phone's microphone and speaker pass.
constexpr double lowestHz = 300;
constexpr double highestHz = 3400;
// Lags this close to the peak are its own lobe, not the spread around it.
constexpr double peakLobeSeconds = 0.05;
// A room's echo comes after the sound it repeats: a peak this strong within
// this long before the highest is the direct sound, and the offset is its.
constexpr double directSoundShare = 0.6;
constexpr double echoSeconds = 0.15;

// FFTW's planner is not thread-safe; the transforms it plans are.
std::mutex& plannerMutex()
{
    static std::mutex mutex;
    return mutex;
}

struct FftwFree {
    void operator()(double* p) const { fftw_free(p); }
};
using FftwBuffer = std::unique_ptr<double[], FftwFree>;

FftwBuffer allocate(std::size_t doubles)
{
    return FftwBuffer(static_cast<double*>(fftw_malloc(sizeof(double) * doubles)));
}

class Plan {
public:
    explicit Plan(fftw_plan plan) : plan_(plan) {}
    ~Plan()
    {
        const std::lock_guard lock(plannerMutex());
        if (plan_)
            fftw_destroy_plan(plan_);
    }
    Plan(const Plan&) = delete;
    Plan& operator=(const Plan&) = delete;
    bool valid() const { return plan_ != nullptr; }
    void run() const { fftw_execute(plan_); }

private:
    fftw_plan plan_;
};

// The smallest length at least n made of the factors 2, 3, 5 and 7 (FFTW is
// fast on those), and even, as the real transforms' halves want.
std::size_t transformLength(std::size_t n)
{
    for (std::size_t length = std::max<std::size_t>(n, 2);; ++length) {
        if (length % 2)
            continue;
        std::size_t rest = length;
        for (const std::size_t factor : {2, 3, 5, 7})
            while (rest % factor == 0)
                rest /= factor;
        if (rest == 1)
            return length;
    }
}

TakeAlignment notLinedUp(std::string reason, double score = 0)
{
    TakeAlignment alignment;
    alignment.outcome = TakeAlignment::Outcome::notLinedUp;
    alignment.peakScore = score;
    alignment.reason = std::move(reason);
    return alignment;
}

bool silent(const std::vector<float>& samples)
{
    return std::all_of(samples.begin(), samples.end(), [](float s) { return std::abs(s) < 1e-4f; });
}

}  // namespace

TakeAlignment alignSounds(const std::vector<float>& lessonSound, const std::vector<float>& takeSound, int sampleRate)
{
    const auto rate = static_cast<double>(sampleRate);
    const std::size_t shortest = static_cast<std::size_t>(rate / 2);
    if (lessonSound.size() < shortest || silent(lessonSound))
        return notLinedUp("the lesson has no sound to line up with");
    if (takeSound.size() < shortest || silent(takeSound))
        return notLinedUp("the take has no sound to line up with");
    const std::size_t lessonLength =
        std::min(lessonSound.size(), static_cast<std::size_t>(longestLessonSoundSeconds * rate));
    const std::size_t takeLength = std::min(takeSound.size(), static_cast<std::size_t>(longestTakeSoundSeconds * rate));

    // Both sounds zero-padded to one length, so the circular correlation
    // holds every lag from -(lessonLength - 1) to takeLength - 1 once.
    const std::size_t n = transformLength(lessonLength + takeLength);
    const std::size_t bins = n / 2 + 1;
    FftwBuffer lesson = allocate(2 * bins), take = allocate(2 * bins);
    if (!lesson || !take)
        return notLinedUp("there is not enough memory to line the sounds up");
    auto* lessonSpectrum = reinterpret_cast<fftw_complex*>(lesson.get());
    auto* takeSpectrum = reinterpret_cast<fftw_complex*>(take.get());
    std::unique_ptr<Plan> forwardLesson, forwardTake, backward;
    {
        const std::lock_guard lock(plannerMutex());
        const int size = static_cast<int>(n);
        forwardLesson = std::make_unique<Plan>(fftw_plan_dft_r2c_1d(size, lesson.get(), lessonSpectrum, FFTW_ESTIMATE));
        forwardTake = std::make_unique<Plan>(fftw_plan_dft_r2c_1d(size, take.get(), takeSpectrum, FFTW_ESTIMATE));
        backward = std::make_unique<Plan>(fftw_plan_dft_c2r_1d(size, takeSpectrum, take.get(), FFTW_ESTIMATE));
    }
    if (!forwardLesson->valid() || !forwardTake->valid() || !backward->valid())
        return notLinedUp("the sounds cannot be transformed");
    // The plans are made before the data goes in: planning may touch the buffers.
    std::fill(lesson.get(), lesson.get() + 2 * bins, 0.0);
    std::fill(take.get(), take.get() + 2 * bins, 0.0);
    std::copy(lessonSound.begin(), lessonSound.begin() + static_cast<std::ptrdiff_t>(lessonLength), lesson.get());
    std::copy(takeSound.begin(), takeSound.begin() + static_cast<std::ptrdiff_t>(takeLength), take.get());
    forwardLesson->run();
    forwardTake->run();

    // The cross-spectrum on the phone's band, each bin brought to magnitude 1.
    const std::size_t lowBin = static_cast<std::size_t>(std::ceil(lowestHz * static_cast<double>(n) / rate));
    const std::size_t highBin =
        std::min(bins - 1, static_cast<std::size_t>(std::floor(highestHz * static_cast<double>(n) / rate)));
    for (std::size_t k = 0; k < bins; ++k) {
        std::complex<double> cross(0, 0);
        if (k >= lowBin && k <= highBin) {
            const std::complex<double> l(lessonSpectrum[k][0], lessonSpectrum[k][1]);
            const std::complex<double> t(takeSpectrum[k][0], takeSpectrum[k][1]);
            cross = std::conj(l) * t;
            const double magnitude = std::abs(cross);
            cross = magnitude > 1e-20 ? cross / magnitude : std::complex<double>(0, 0);
        }
        takeSpectrum[k][0] = cross.real();
        takeSpectrum[k][1] = cross.imag();
    }
    lesson.reset();
    backward->run();
    const double* correlation = take.get();  // at lag k (k < 0 at n + k): take[i + k] against lesson[i]

    const auto lagIndex = [&](long lag) { return static_cast<std::size_t>(lag >= 0 ? lag : static_cast<long>(n) + lag); };
    const long lowestLag = -static_cast<long>(lessonLength) + 1;
    const long highestLag = static_cast<long>(takeLength) - 1;
    long peakLag = 0;
    double peak = -1e300;
    for (long lag = lowestLag; lag <= highestLag; ++lag)
        if (const double value = correlation[lagIndex(lag)]; value > peak) {
            peak = value;
            peakLag = lag;
        }
    // The spread of the other lags: the peak stands out only against it.
    const long lobe = static_cast<long>(peakLobeSeconds * rate);
    double sum = 0, squares = 0;
    std::size_t count = 0;
    for (long lag = lowestLag; lag <= highestLag; ++lag) {
        if (std::abs(lag - peakLag) <= lobe)
            continue;
        const double value = correlation[lagIndex(lag)];
        sum += value;
        squares += value * value;
        ++count;
    }
    if (count < 2)
        return notLinedUp("the sounds are too short to line up");
    const double mean = sum / static_cast<double>(count);
    const double spread = std::sqrt(std::max(squares / static_cast<double>(count) - mean * mean, 1e-300));
    const double score = (peak - mean) / spread;
    if (!(score >= clearPeakScore))
        return notLinedUp("the take's sound and the lesson's music do not match clearly", score);

    // An echo louder than the sound it repeats: the earlier, direct sound is the offset.
    long directLag = peakLag;
    const long echo = static_cast<long>(echoSeconds * rate);
    for (long lag = std::max(lowestLag, peakLag - echo); lag < peakLag; ++lag)
        if (correlation[lagIndex(lag)] - mean >= directSoundShare * (peak - mean)) {
            directLag = lag;
            break;
        }
    TakeAlignment alignment;
    alignment.outcome = TakeAlignment::Outcome::linedUp;
    alignment.offsetSeconds = static_cast<double>(directLag) / rate;
    alignment.peakScore = score;
    return alignment;
}

TakeAlignment alignTake(const std::string& lessonVideo, const std::string& takeVideo)
{
    const DecodedSound lesson = decodeSound(lessonVideo, alignmentSampleRate);
    if (lesson.outcome == DecodedSound::Outcome::failed) {
        TakeAlignment failed;
        failed.reason = lesson.error;
        return failed;
    }
    const DecodedSound take = decodeSound(takeVideo, alignmentSampleRate);
    if (take.outcome == DecodedSound::Outcome::failed) {
        TakeAlignment failed;
        failed.reason = take.error;
        return failed;
    }
    if (lesson.outcome == DecodedSound::Outcome::noSound)
        return notLinedUp("the lesson has no sound to line up with");
    if (take.outcome == DecodedSound::Outcome::noSound)
        return notLinedUp("the take has no sound to line up with");
    return alignSounds(lesson.samples, take.samples);
}

}  // namespace kelvo
