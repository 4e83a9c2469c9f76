#pragma once
// The error sound shipped as wv/ono.wav: a short falling two-tone beep,
// 16-bit mono PCM, the same bytes every time.
#include <string>

namespace kelvo::demo {

std::string errorSoundWav();

}  // namespace kelvo::demo
