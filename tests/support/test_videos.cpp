/*
 * Turns a test video's name into a recipe and the facts a test checks against, and makes the file
 * on demand, with the folder as a cache. testVideo() takes the recipe from testVideoInfo(),
 * derives the file name from it and encodes only when no file of that name exists. Frame count and
 * rate are calculated from the recipe, not read back from the file. The name is the cache key, so
 * a new recipe field has to enter fileNameOf() as well, or an older file would be reused.
 */
#include "support/test_videos.h"

#include <cmath>
#include <filesystem>
#include <stdexcept>

#include <unistd.h>

namespace kelvo::test {

namespace {

using demo::AudioCodec;
using demo::VideoCodec;
using demo::VideoRecipe;

// Base of the short clips; several cases change single fields of it before passing it to info().
VideoRecipe small(VideoCodec video, AudioCodec audio)
{
    VideoRecipe recipe;
    recipe.width = 320;
    recipe.height = 240;
    recipe.seconds = 4;
    recipe.video = video;
    recipe.audio = audio;
    return recipe;
}

// The key frame interval is longer than the clip: 8 seconds at 25 fps are 200 frames, so no second
// key frame falls due at 250 and a seek near the end has to decode from far back.
VideoRecipe longGop(VideoCodec video)
{
    VideoRecipe recipe;
    recipe.width = 1440;
    recipe.height = 1080;
    recipe.seconds = 8;
    recipe.video = video;
    recipe.keyFrameInterval = 250;
    return recipe;
}

// The rate is a fraction, so that 30000 by 1001 is kept exactly instead of as a rounded 29.97.
VideoRecipe withRate(int rate, int divisor = 1)
{
    VideoRecipe recipe = small(VideoCodec::h264, AudioCodec::aac);
    recipe.rate = rate;
    recipe.rateDivisor = divisor;
    return recipe;
}

// The frame count rounds up, since a frame that starts before the end is made whole: 4 seconds at
// 30000/1001 fps give 119.88, so 120 frames. The tiny amount taken off first keeps a whole number
// that came out a hair too high from being rounded up to one frame more.
TestVideoInfo info(VideoRecipe recipe, std::string extension)
{
    TestVideoInfo made;
    made.framesPerSecond = double(recipe.rate) / recipe.rateDivisor;
    // testsrc2 makes every frame that starts before the end.
    made.frames = int(std::ceil(recipe.seconds * made.framesPerSecond - 1e-9));
    made.upright = QSize(recipe.width, recipe.height);
    // Moved only here, after the lines above have read the recipe's fields.
    made.recipe = std::move(recipe);
    made.extension = std::move(extension);
    return made;
}

const char* codecName(VideoCodec codec)
{
    switch (codec) {
    case VideoCodec::h264: return "h264";
    case VideoCodec::hevc: return "hevc";
    case VideoCodec::vp9: return "vp9";
    case VideoCodec::av1: return "av1";
    case VideoCodec::mpeg4: return "mpeg4";
    }
    return "video";
}

const char* codecName(AudioCodec codec)
{
    switch (codec) {
    case AudioCodec::none: return "silent";
    case AudioCodec::aac: return "aac";
    case AudioCodec::opus: return "opus";
    case AudioCodec::mp3: return "mp3";
    case AudioCodec::ac3: return "ac3";
    }
    return "audio";
}

// The file name spells out the whole recipe: a changed recipe is a new file.
std::string fileNameOf(const TestVideoInfo& video)
{
    const VideoRecipe& s = video.recipe;
    // The length goes in as whole milliseconds, which keeps a decimal point out of the name;
    // fps2997 starts with h264-aac-320x240-30000by1001-4000ms.
    std::string name = std::string(codecName(s.video)) + "-" + codecName(s.audio) + "-" + std::to_string(s.width) + "x" +
                       std::to_string(s.height) + "-" + std::to_string(s.rate) + "by" + std::to_string(s.rateDivisor) +
                       "-" + std::to_string(int(std::lround(s.seconds * 1000))) + "ms";
    if (s.keyFrameInterval > 0)
        name += "-g" + std::to_string(s.keyFrameInterval);
    if (s.brokenAudio)
        name += "-brokenaudio";
    if (s.variableRate)
        name += "-vfr";
    if (s.phoneRotation)
        name += "-turned";
    return name + video.extension;
}

}  // namespace

TestVideoInfo testVideoInfo(TestVideo which)
{
    switch (which) {
    case TestVideo::longGopH264:
        return info(longGop(VideoCodec::h264), ".mp4");
    case TestVideo::longGopHevc:
        return info(longGop(VideoCodec::hevc), ".mp4");
    case TestVideo::h264Mp4:
        return info(small(VideoCodec::h264, AudioCodec::aac), ".mp4");
    case TestVideo::h264M4v:
        return info(small(VideoCodec::h264, AudioCodec::aac), ".m4v");
    case TestVideo::h264Ac3Mkv:
        return info(small(VideoCodec::h264, AudioCodec::ac3), ".mkv");
    case TestVideo::vp9OpusWebm:
        return info(small(VideoCodec::vp9, AudioCodec::opus), ".webm");
    case TestVideo::av1OpusMkv:
        return info(small(VideoCodec::av1, AudioCodec::opus), ".mkv");
    case TestVideo::h264Mp3Mov:
        return info(small(VideoCodec::h264, AudioCodec::mp3), ".mov");
    case TestVideo::mpeg4Mp3Avi:
        return info(small(VideoCodec::mpeg4, AudioCodec::mp3), ".avi");
    case TestVideo::fps50:
        return info(withRate(50), ".mp4");
    case TestVideo::fps60:
        return info(withRate(60), ".mp4");
    case TestVideo::fps2997:
        return info(withRate(30000, 1001), ".mp4");
    case TestVideo::variableRate: {
        VideoRecipe recipe = withRate(60);
        recipe.variableRate = true;
        TestVideoInfo made = info(recipe, ".mp4");
        // Of every 15 source frames, those whose number divides by 3 or by 5 are kept.
        made.frames = 0;
        // The 240 source frames are 16 groups of 15, and each group keeps numbers 0, 3, 5, 6, 9,
        // 10 and 12, so 112 frames remain. This has to follow the encoder's own choice of frames.
        // The nominal rate stays at 60.
        for (int n = 0; n < int(std::ceil(recipe.seconds * 60)); ++n)
            made.frames += (n % 3 == 0 || n % 5 == 0) ? 1 : 0;
        return made;
    }
    case TestVideo::portrait:
    case TestVideo::phoneRotated: {
        VideoRecipe recipe = withRate(30);
        recipe.width = 360;
        recipe.height = 640;
        // Both clips give the same upright size and differ in this flag alone, so a test can
        // expect the same picture from either.
        recipe.phoneRotation = which == TestVideo::phoneRotated;
        return info(recipe, ".mp4");
    }
    case TestVideo::fullHdMp4: {
        VideoRecipe recipe = small(VideoCodec::h264, AudioCodec::aac);
        recipe.width = 1920;
        recipe.height = 1080;
        return info(recipe, ".mp4");
    }
    case TestVideo::brokenAudio: {
        VideoRecipe recipe = small(VideoCodec::h264, AudioCodec::aac);
        recipe.brokenAudio = true;
        return info(recipe, ".mp4");
    }
    }
    // Every enumerator returns above, so this is reached only by a value cast from outside the
    // enumeration.
    throw std::invalid_argument("unknown test video");
}

std::string testVideo(TestVideo which, const std::string& folder)
{
    namespace fs = std::filesystem;
    const TestVideoInfo video = testVideoInfo(which);
    fs::create_directories(folder);
    const fs::path path = fs::path(folder) / fileNameOf(video);
    // A file found under the final name is taken as complete and is not checked again.
    if (fs::exists(path))
        return path.string();
    // Made under a name of this process and renamed, so that tests running at
    // the same time never read a half-written file.
    const fs::path partial = fs::path(folder) / ("partial-" + std::to_string(::getpid()) + video.extension);
    // The partial name keeps the extension because that names the container. After a failure the
    // leftover is removed with the form that does not throw, so the encoder's own error is the one
    // that reaches the test.
    if (const FileResult written = demo::writeVideo(partial.string(), video.recipe); !written) {
        std::error_code error;
        fs::remove(partial, error);
        throw std::runtime_error(written.error);
    }
    // Both names lie in one folder, so the rename happens in one step. When two processes made the
    // same video, the later rename replaces the earlier file, and a reader that already has it
    // open keeps the old one.
    fs::rename(partial, path);
    return path.string();
}

}  // namespace kelvo::test
