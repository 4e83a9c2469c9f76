// kelvo_make_error_sound <path>: writes the error sound the install ships as wv/ono.wav.
#include <cstdio>
#include <fstream>

#include "error_sound_wav.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <path>\n", argv[0]);
        return 2;
    }
    const std::string bytes = kelvo::demo::errorSoundWav();
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return out ? 0 : 1;
}
