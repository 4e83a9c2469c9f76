/*
 * Keeps one player for the whole process; a later registration replaces it, and an empty one plays
 * nothing.
 */
#include "help/link_failure_sound.h"

#include "platform/install_paths.h"

namespace kelvo {

namespace {

SoundPlayer soundPlayer;

}  // namespace

void setLinkFailureSoundPlayer(SoundPlayer player) { soundPlayer = std::move(player); }

void playLinkFailureSound()
{
    if (soundPlayer)
        soundPlayer(paths::errorSoundFile());
}

}  // namespace kelvo
