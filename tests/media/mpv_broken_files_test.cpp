// Files that cannot be played: the load fails at once, with no dialog and no
// hang, and nothing is loaded; a truncated file plays what it has and ends.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "media_fixture.h"
#include "media/mpv_video.h"

namespace kelvo {
namespace {

namespace fs = std::filesystem;

// Each broken case pairs a name with a function that builds its input in a fresh temporary folder
// and returns the path. One parameterised test takes them all through the same course: a refused
// load, a play call that must change nothing, and then a good video in the same object. The
// truncated file has a test of its own because its load succeeds; it is cut from a good video by
// reading the bytes and writing back a part of them.
void writeBytes(const fs::path& path, const std::string& bytes)
{
    // The unnamed stream closes at the end of this statement, so the file is complete before its
    // path is used. Binary mode keeps the bytes as given.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string firstBytesOf(const std::string& path, double share)
{
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The product is rounded down: 1001 bytes at 0.4 leave 400. A share above 1 would pad with
    // zero bytes instead of cutting.
    bytes.resize(std::size_t(double(bytes.size()) * share));
    return bytes;
}

struct BrokenCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    // Makes the file in `folder` and returns its path.
    std::string (*make)(const fs::path& folder);
};

void PrintTo(const BrokenCase& c, std::ostream* out)
{
    *out << c.name;
}

// The cases share one file name, so the extension cannot tell them apart. The lambdas capture
// nothing, which lets them convert to the plain function pointer.
const BrokenCase brokenCases[] = {
    {"Missing", [](const fs::path& folder) { return (folder / "A-9.mpg").string(); }},
    {"ZeroBytes",
     [](const fs::path& folder) {
         writeBytes(folder / "A-9.mpg", "");
         return (folder / "A-9.mpg").string();
     }},
    {"TextRenamed",
     [](const fs::path& folder) {
         writeBytes(folder / "A-9.mpg", "These are my notes for the lesson.\r\nStep left, step right.\r\n");
         return (folder / "A-9.mpg").string();
     }},
    {"Folder",
     [](const fs::path& folder) {
         fs::create_directory(folder / "A-9.mpg");
         // A playable video lies inside, so a load that looked into the folder would succeed and
         // fail the test.
         fs::copy_file(test::lessonVideo(1.0), folder / "A-9.mpg" / "inside.mpg");
         return (folder / "A-9.mpg").string();
     }},
    {"PlaylistNamingAnotherFile",
     [](const fs::path& folder) {
         // The named file exists and plays; following the playlist would therefore show up as a
         // successful load.
         fs::copy_file(test::lessonVideo(1.0), folder / "other.mpg");
         writeBytes(folder / "A-9.mpg", "#EXTM3U\n#EXTINF:1,other\nother.mpg\n");
         return (folder / "A-9.mpg").string();
     }},
    {"SoundOnly",
     [](const fs::path& folder) {
         const std::string path = (folder / "A-9.mpg").string();
         QProcess ffmpeg;
         ffmpeg.start("ffmpeg", {"-y", "-hide_banner", "-loglevel", "error", "-nostdin", "-f", "lavfi", "-i",
                                 "sine=frequency=440:duration=1", "-c:a", "mp2", "-f", "mpeg",
                                 QString::fromStdString(path)});
         ffmpeg.waitForFinished(30000);
         return path;
     }},
};

class BrokenFile : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenFile, LoadFailsAtOnceAndNothingIsLoaded)
{
    // Declared before the video, so it is destroyed after it and the folder outlives the player.
    QTemporaryDir dir;
    const std::string path = GetParam().make(fs::path(dir.path().toStdString()));
    MpvVideo video(nullptr, {QStringLiteral("null")});
    test::showFrameSized(video);
    int events = 0;
    QObject::connect(&video, &VideoComponent::endOfPlayback, [&](int) { ++events; });
    QObject::connect(&video, &VideoComponent::playStateChanged, [&](int, int) { ++events; });

    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(video.setFile(QString::fromStdString(path)));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    EXPECT_EQ(video.file(), "");
    video.play();  // what the play procedure would not do; harmless all the same
    // The condition is never true, so this runs the full 300 ms and gives late events time to be
    // counted.
    test::waitUntil([] { return false; }, 300);
    EXPECT_EQ(video.playerState(), VideoComponent::Stopped);
    EXPECT_EQ(video.length(), 0);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(test::frameShownBy(video.container()), std::nullopt) << "nothing is shown";

    // The component goes on working with a good file.
    ASSERT_TRUE(video.setFile(QString::fromStdString(test::lessonVideo(1.0))));
    EXPECT_EQ(test::settledFrame(video, 0), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenFile, ::testing::ValuesIn(brokenCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TruncatedFile, PlaysWhatItHasAndEndsNormally)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("A-8.mpg").toStdString();
    writeBytes(path, firstBytesOf(test::lessonVideo(4.0), 0.4));
    MpvVideo video(nullptr, {QStringLiteral("null")});
    test::showFrameSized(video);
    int ends = 0;
    QObject::connect(&video, &VideoComponent::endOfPlayback, [&](int) { ++ends; });

    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(video.setFile(QString::fromStdString(path)));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    EXPECT_GT(video.length(), 0);
    video.play();
    ASSERT_TRUE(test::waitUntil([&] { return ends == 1; }, 4000));
    const auto last = test::frameShownBy(video.container());
    ASSERT_TRUE(last.has_value());
    EXPECT_GT(*last, 10) << "it played part of the video";
    // Frames count from 0, so 99 would be the last of the full video's 100.
    EXPECT_LT(*last, 99) << "but not frames it does not have";
    // A second end event would arrive during this wait.
    test::waitUntil([] { return false; }, 300);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(video.playerState(), VideoComponent::Stopped);
}

}  // namespace
}  // namespace kelvo
