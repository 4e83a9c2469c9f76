#pragma once
// Videos in the forms students bring today (HD long-GOP H.264 and HEVC, the
// common containers, phone clips, 50/60 fps and variable frame rate, the
// common audio codecs, a broken audio track), each frame carrying its number.
// Made with ffmpeg on first use into a folder the caller names, under a name
// that spells out the whole recipe, so later test processes reuse them.
#include <string>

#include <QSize>

#include "lesson_video.h"

namespace kelvo::test {

enum class TestVideo {
    longGopH264,   // 1440 x 1080 H.264 + AAC in MP4, 25 fps, 8 s: one key frame per 10 s
    longGopHevc,   // the same in HEVC
    h264Mp4,       // 320 x 240 H.264 + AAC, 25 fps, 4 s
    h264M4v,       // the same in an .m4v
    h264Ac3Mkv,    // H.264 + AC-3 in Matroska
    vp9OpusWebm,   // VP9 + Opus in WebM
    av1OpusMkv,    // AV1 + Opus in Matroska
    h264Mp3Mov,    // H.264 + MP3 in QuickTime
    mpeg4Mp3Avi,   // MPEG-4 Part 2 + MP3 in AVI
    fps50,         // H.264 + AAC in MP4 at 50 fps
    fps60,         // ... at 60 fps
    fps2997,       // ... at 30000/1001 fps
    variableRate,  // ... frames at uneven intervals (kept from a 60 fps source)
    portrait,      // 360 x 640 upright, no rotation metadata
    phoneRotated,  // 360 x 640 upright, stored 640 x 360 turned, with the phones' rotation metadata
    brokenAudio,   // H.264 + an AAC track of which no packet decodes
    fullHdMp4,     // 1920 x 1080 H.264 + AAC in MP4, 25 fps, 4 s
};

struct TestVideoInfo {
    demo::VideoRecipe recipe;
    std::string extension;  // names the container
    int frames = 0;         // frames in the file
    double framesPerSecond = 0;  // nominal; for variableRate the source's rate
    QSize upright;          // the picture as it is to be shown
};

TestVideoInfo testVideoInfo(TestVideo which);

// The video's path in `folder`, made there first if missing; throws when ffmpeg fails.
std::string testVideo(TestVideo which, const std::string& folder);

}  // namespace kelvo::test
