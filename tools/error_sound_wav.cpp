/*
 * Computes the beep sample by sample as little-endian 16-bit values, then puts a 44-byte WAV
 * header in front, whose sizes come from the finished data.
 */
#include "error_sound_wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kelvo::demo {

std::string errorSoundWav()
{
    constexpr int rate = 22050;
    constexpr int samples = rate * 3 / 10;
    std::string data;
    data.reserve(samples * 2);
    for (int i = 0; i < samples; ++i) {
        const double t = double(i) / rate;
        const double frequency = i < samples / 2 ? 880.0 : 660.0;
        // Rises over the first 400 samples, about 18 ms, and falls over the last 400, so the beep
        // doesn't click at either end.
        const double envelope = std::min(1.0, std::min(i, samples - i) / 400.0);
        const auto value = static_cast<int16_t>(std::lround(9000.0 * envelope * std::sin(2 * M_PI * frequency * t)));
        data.push_back(static_cast<char>(value & 0xff));
        data.push_back(static_cast<char>((value >> 8) & 0xff));
    }
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    return "RIFF" + u32(36 + uint32_t(data.size())) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) + u32(rate)
        + u32(rate * 2) + u16(2) + u16(16) + "data" + u32(uint32_t(data.size())) + data;
}

}  // namespace kelvo::demo
