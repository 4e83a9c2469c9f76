#pragma once
// A student's take as a phone films it, made with ffmpeg from a lesson's
// file: the lesson's music as the room hears it (an echo, and noise 10 dB
// below the music) through a phone's band (300 to 3400 Hz), started before
// or partway into the lesson, with a 720x1280 picture at 30 fps. For the
// take alignment's tests and benchmark, whose true offsets are known.
#include <string>

namespace kelvo::demo {

struct PhoneTakeRecipe {
    // The take shows the lesson's moment t at its own time t + offset: 2.5
    // is a take started 2.5 s before the lesson (room noise until its music
    // comes), -60 one started 60 s into it.
    double offsetSeconds = 0;
    double seconds = 10;        // the take's length
    double musicRms = 0.1;      // the lesson's music's level; the noise is 10 dB below it
    bool picture = true;        // false: the sound alone (an .m4a), quicker to make
    std::string otherMusicWav;  // when set, this music plays in the room instead of the lesson's
    unsigned seed = 1;          // the noise's
};

// Writes the take to takeFile (its extension names the container); returns
// "" or what went wrong.
std::string makePhoneTake(const std::string& lessonFile, const std::string& takeFile, const PhoneTakeRecipe& recipe);

}  // namespace kelvo::demo
