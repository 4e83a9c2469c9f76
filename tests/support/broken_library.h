#pragma once
// Install trees with bad input for robustness tests: databases built from
// raw code and description bytes, and lesson pictures and videos that are
// missing, empty, cut short, of the wrong kind, sound only or folders.
#include <functional>
#include <string>
#include <vector>

#include "platform/atomic_file.h"

namespace kelvo::test {

// A lesson as stored: code and description bytes exactly as they go into the
// record (cut to the field's length, filled with blanks).
struct RawLesson {
    std::string code;
    std::string description;
};

// A whole wd.ddt: the lessons in slots 1 to n, empty marks in the other
// slots up to 999, then the state record with listPos (and startFlag).
std::string databaseBytes(const std::vector<RawLesson>& lessons, int listPos = 0, const std::string& startFlag = "");

// `count` bytes of a fixed pseudo-random sequence (same seed, same bytes).
std::string noiseBytes(std::size_t count, unsigned seed = 1);

enum class PictureKind { Valid, Missing, ZeroBytes, Truncated, NotAnImage, Folder };
enum class VideoKind { Valid, Missing, ZeroBytes, Truncated, NotAVideo, SoundOnly, Folder };

const char* nameOf(PictureKind kind);
const char* nameOf(VideoKind kind);

// What the lesson window can show or play of a file of that kind.
bool pictureLoads(PictureKind kind);  // Valid and Truncated (what was read shows)
bool videoPlays(VideoKind kind);      // Valid and Truncated (plays what it has)

// Writes the file of that kind at `path` (a lesson's .jpg): a title card
// for `code`, or a broken stand-in for one.
void writePicture(const std::string& path, PictureKind kind, const std::string& code);

// Writes the file of that kind at `path` (a lesson's .mpg) from a playable
// video and a sound-only one.
void writeVideo(const std::string& path, VideoKind kind, const std::string& playableVideo,
                const std::string& soundOnlyVideo);

// An MPEG program stream with MP2 sound and no picture, made by ffmpeg.
FileResult writeSoundOnlyVideo(const std::string& path, double seconds);

// A file in `folder` named `name`, made once by `make` (under a name of this
// process, then renamed) and reused by later test processes.
std::string madeOnce(const std::string& folder, const std::string& name,
                     const std::function<FileResult(const std::string& path)>& make);

}  // namespace kelvo::test
