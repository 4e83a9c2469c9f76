#include "media/count_clicks.h"

#include <cmath>
#include <cstdint>
#include <numbers>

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

}  // namespace

std::string clickWavBytes(bool stressed)
{
    // A short tone that dies away fast: a woodblock-like tick, an octave
    // apart for the first count.
    const double frequency = stressed ? 1760.0 : 880.0;
    const double loudness = stressed ? 0.9 : 0.6;
    const int samples = static_cast<int>(clickSeconds * sampleRate);
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples) * 2;

    std::string bytes = "RIFF";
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
    for (int i = 0; i < samples; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        const double envelope = std::exp(-t * 90.0) * std::min(1.0, t * 2000.0);
        const double value = loudness * envelope * std::sin(2 * std::numbers::pi * frequency * t);
        const auto sample = static_cast<std::int16_t>(std::lround(value * 32767));
        putLittleEndian(bytes, static_cast<std::uint16_t>(sample), 2);
    }
    return bytes;
}

CountClicks::CountClicks(QObject* parent, const QString& audioOutput)
    : QObject(parent), audioOutput_(audioOutput)
{
}

CountClicks::~CountClicks() = default;

QString CountClicks::clickFile(bool stressed) const
{
    if (!folder_.isValid())
        return {};
    return folder_.filePath(stressed ? QStringLiteral("count-one.wav") : QStringLiteral("count.wav"));
}

bool CountClicks::click(bool stressed)
{
    if (!written_) {
        if (!folder_.isValid())
            return false;
        for (const bool first : {true, false}) {
            if (!replaceFileContents(clickFile(first).toLocal8Bit().toStdString(), clickWavBytes(first)))
                return false;
        }
        written_ = true;
    }
    if (!engine_) {
        engine_ = std::make_unique<MpvHandle>(
            std::initializer_list<MpvHandle::Option>{{mpv::optVideo, mpv::no}, {mpv::optVideoOutput, mpv::nullVideo}},
            audioOutput_, MpvHandle::Handlers{});
    }
    if (!engine_->started())
        return false;
    const QByteArray local = clickFile(stressed).toUtf8();
    return engine_->command({mpv::cmdLoadFile, local.constData(), mpv::loadReplace});
}

}  // namespace kelvo
