/*
 * Synthesizes the clicks of a count-in as 16-bit samples, wraps them in a WAV header and has an
 * audio-only engine play the result from a temporary folder. Each request builds the bytes first,
 * creates the engine if there is none yet, stops what it is playing, replaces the file and loads
 * it. The engine is kept for later requests, and its playback event is passed on as the signal
 * that sound has begun.
 */
#include "media/count_clicks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include <mpv/client.h>

#include "media/mpv_handle.h"
#include "media/mpv_names.h"
#include "platform/atomic_file.h"

namespace kelvo {

namespace {

constexpr int sampleRate = 44100;
constexpr double clickSeconds = 0.045;

void putLittleEndian(std::string& bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xff);
}

// A short tone that dies away fast: a woodblock-like tick, an octave apart
// for the first count.
std::vector<std::int16_t> clickSamples(bool stressed)
{
    const double frequency = stressed ? 1760.0 : 880.0;
    const double loudness = stressed ? 0.9 : 0.6;
    const int samples = static_cast<int>(clickSeconds * sampleRate);
    std::vector<std::int16_t> values;
    values.reserve(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        // The attack rises over the first half millisecond, since t * 2000 reaches 1 at 0.0005 s,
        // which avoids a hard edge. The decay is down to under 2 percent when the click is cut off
        // at 45 ms.
        const double envelope = std::exp(-t * 90.0) * std::min(1.0, t * 2000.0);
        const double value = loudness * envelope * std::sin(2 * std::numbers::pi * frequency * t);
        values.push_back(static_cast<std::int16_t>(std::lround(value * 32767)));
    }
    return values;
}

std::string wavBytes(const std::vector<std::int16_t>& samples)
{
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size()) * 2;
    std::string bytes = "RIFF";
    // The RIFF size counts what follows it: 36 more header bytes and the samples.
    putLittleEndian(bytes, 36 + dataBytes, 4);
    bytes += "WAVEfmt ";
    putLittleEndian(bytes, 16, 4);
    putLittleEndian(bytes, 1, 2);  // PCM
    putLittleEndian(bytes, 1, 2);  // mono
    putLittleEndian(bytes, sampleRate, 4);
    putLittleEndian(bytes, sampleRate * 2, 4);
    putLittleEndian(bytes, 2, 2);
    putLittleEndian(bytes, 16, 2);
    bytes += "data";
    putLittleEndian(bytes, dataBytes, 4);
    for (const std::int16_t sample : samples)
        putLittleEndian(bytes, static_cast<std::uint16_t>(sample), 2);
    return bytes;
}

}  // namespace

std::string clickWavBytes(bool stressed) { return wavBytes(clickSamples(stressed)); }

std::string countInWavBytes(int clicks, double beatSeconds)
{
    // Written as a negated comparison so that a NaN beat is refused too.
    if (clicks < 1 || !(beatSeconds > 0))
        return {};
    // Each click at the sample nearest its time, so the spacing is exact to
    // a sample however many beats there are.
    const auto at = [beatSeconds](double seconds) { return static_cast<std::size_t>(std::lround(seconds * sampleRate)); };
    // Four clicks at 0.5 s need 0.05 + 4 x 0.5 = 2.05 s, or 90405 samples; the second click then
    // begins at 0.55 s, sample 24255.
    std::vector<std::int16_t> samples(at(countInLeadSeconds + clicks * beatSeconds), 0);
    for (int i = 0; i < clicks; ++i) {
        const std::vector<std::int16_t> click = clickSamples(i == 0);
        const std::size_t first = at(countInLeadSeconds + i * beatSeconds);
        // Samples are assigned, not added, so with beats shorter than a click the next one
        // overwrites the tail and nothing can overflow. The bound on the buffer cuts the last
        // click in the same case.
        for (std::size_t j = 0; j < click.size() && first + j < samples.size(); ++j)
            samples[first + j] = click[j];
    }
    return wavBytes(samples);
}

CountClicks::CountClicks(QObject* parent, const QString& audioOutput)
    : QObject(parent), audioOutput_(audioOutput)
{
}

CountClicks::~CountClicks() = default;

QString CountClicks::file() const
{
    // Empty when the temporary folder could not be made; countIn checks the folder before it uses
    // this path.
    return folder_.isValid() ? folder_.filePath(QStringLiteral("count-in.wav")) : QString();
}

bool CountClicks::countIn(int clicks, double beatSeconds)
{
    const std::string bytes = countInWavBytes(clicks, beatSeconds);
    if (bytes.empty() || !folder_.isValid())
        return false;
    if (!engine_) {
        engine_ = std::make_unique<MpvHandle>(
            std::initializer_list<MpvHandle::Option>{{mpv::optVideo, mpv::no}, {mpv::optVideoOutput, mpv::nullVideo}},
            audioOutput_, MpvHandle::Handlers{[this](const mpv_event& event) {
                                                   if (event.event_id == MPV_EVENT_PLAYBACK_RESTART)
                                                       emit sounding();
                                               },
                                               {}});
    }
    if (!engine_->started())
        return false;
    // The one sounding is ended first: the file is written anew under it.
    engine_->command({mpv::cmdStop});
    if (!replaceFileContents(file().toLocal8Bit().toStdString(), bytes))
        return false;
    // The engine takes file names in UTF-8, whereas the path for the write above is in the local
    // 8-bit encoding.
    const QByteArray local = file().toUtf8();
    // True means the engine accepted the command; loading goes on afterwards, and sounding() tells
    // when playback begins.
    return engine_->command({mpv::cmdLoadFile, local.constData(), mpv::loadReplace});
}

void CountClicks::stop()
{
    if (engine_ && engine_->started())
        engine_->command({mpv::cmdStop});
}

}  // namespace kelvo
