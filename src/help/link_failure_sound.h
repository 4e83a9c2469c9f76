#pragma once
// The error sound a build may play when a web link's browser cannot be
// started: the install tree's wv/ono.wav, once, in the background, skipped
// while a sound of the program still plays. The sound engine hands its player
// over here; until it does, nothing is played.
#include <functional>
#include <string>

namespace kelvo {

// Plays a WAV file once, asynchronously; a request while one plays is skipped.
using SoundPlayer = std::function<void(const std::string& wavPath)>;

void setLinkFailureSoundPlayer(SoundPlayer player);

// Asks the registered player for the error sound; the outcome is not looked at.
void playLinkFailureSound();

}  // namespace kelvo
