#pragma once
// Lesson videos made with the ffmpeg command-line tool. Every frame carries
// the lesson's code and its own number in figures at the top, and the number
// again as a row of eight black/white cells across the bottom twelfth of the
// picture (bit i white in cell i, least significant first), so that tests can
// read back from the pixels which frame is shown.
#include <string>

#include "dance_track.h"
#include "platform/atomic_file.h"

namespace kelvo::demo {

// Where the counter cells lie in an upright picture of width x height pixels.
struct CounterCells {
    static constexpr int count = 8;
    int width = 0, height = 0;
    int cellWidth() const { return width / count; }
    int cellHeight() const { return height / 12; }
    int top() const { return height - cellHeight(); }
};

// The cells of the demo's MPEG-1 lessons (352 x 288).
struct FrameCells {
    static constexpr int width = 352, height = 288;
    static constexpr int count = CounterCells::count, cellWidth = width / count, cellHeight = height / 12,
                         top = height - cellHeight;
};

// The demo's MPEG-1 lesson: MPEG-1 video and MP2 audio in an MPEG program
// stream, 25 fps, 352 x 288, key frame every 12 frames, with dance music
// under it (dance_track.h; the dance follows the code's level letter). Same
// input, same bytes.
FileResult writeLessonVideo(const std::string& path, const std::string& code, double seconds);

// The dance music under a lesson of the demo, by the level letter of its
// code, and its known beats and 1s.
DanceTrack lessonMusic(const std::string& code, double seconds);

enum class VideoCodec { h264, hevc, vp9, av1, mpeg4 };
enum class AudioCodec { none, aac, opus, mp3, ac3 };

// A lesson video as cameras, phones and editing programs write them today.
// The container follows the file's extension (.mp4, .m4v, .mkv, .webm, .mov, .avi).
struct VideoRecipe {
    std::string code = "T-1";
    int width = 352, height = 288;  // the picture as the viewer sees it, upright
    int rate = 25, rateDivisor = 1;  // frames per second: rate / rateDivisor
    double seconds = 4;
    VideoCodec video = VideoCodec::h264;
    int keyFrameInterval = 0;  // frames from one key frame to the next; 0: the encoder's choice
    AudioCodec audio = AudioCodec::aac;
    // Dance music with a beat as the sound (the demo's lessons); else a steady tone.
    bool music = false;
    // Every audio packet scrambled: the track is there but nothing in it decodes.
    bool brokenAudio = false;
    // Frames left out in an irregular pattern, each keeping its own time, so
    // frames follow each other at uneven intervals (the counter counts the frames kept).
    bool variableRate = false;
    // Stored as phones store an upright clip: the picture turned a quarter
    // turn anticlockwise, with a display matrix saying to turn it back.
    bool phoneRotation = false;
};

FileResult writeVideo(const std::string& path, const VideoRecipe& recipe);

}  // namespace kelvo::demo
