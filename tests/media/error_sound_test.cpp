// The error sound plays without waiting, and a second request while it plays is skipped.
#include <chrono>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "demo_library.h"
#include "media_fixture.h"
#include "media/error_sound.h"

namespace kelvo {
namespace {

// Checks that a sound starts without holding up the caller, that a request made while it plays is
// turned down, and that a file that cannot be played does not keep later sounds out. Each test
// writes its own demo library into a temporary directory, then counts the finished signals through
// a spy while waitUntil runs the event loop.
class ErrorSoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kelvo::demo::DemoOptions options;
        options.videos = false;
        options.pictures = false;
        ASSERT_TRUE(kelvo::demo::writeDemoLibrary(dir.path().toStdString(), options));
        wav = dir.filePath("wv/ono.wav");  // 0.3 s
    }
    QTemporaryDir dir;
    QString wav;
};

TEST_F(ErrorSoundTest, PlaysAsynchronouslyAndSkipsARequestWhileItPlays)
{
    ErrorSound sound(nullptr, QStringLiteral("null"));
    QSignalSpy finished(&sound, &ErrorSound::finished);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(sound.play(wav));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(100)) << "returns at once";
    EXPECT_TRUE(sound.playing());
    // The sound lasts 0.3 s, so this has to come straight after the first play, before any wait.
    EXPECT_FALSE(sound.play(wav)) << "skipped while the first one plays";

    // The spy counts over its whole life, so the second playback below is awaited as 2, not 1.
    ASSERT_TRUE(test::waitUntil([&] { return finished.count() == 1; }, 3000));
    EXPECT_FALSE(sound.playing());
    EXPECT_TRUE(sound.play(wav)) << "accepted again once it ended";
    EXPECT_TRUE(test::waitUntil([&] { return finished.count() == 2; }, 3000));
}

TEST_F(ErrorSoundTest, UnplayableFilesNeverBlockLaterSounds)
{
    ErrorSound sound(nullptr, QStringLiteral("null"));
    QSignalSpy finished(&sound, &ErrorSound::finished);
    EXPECT_FALSE(sound.play(dir.filePath("wv/missing.wav")));
    EXPECT_FALSE(sound.playing());
    // Not a sound: accepted (the engine finds out on its own thread), then over.
    EXPECT_TRUE(sound.play(dir.filePath("readme.txt")));
    // This one signal belongs to the text file. The missing file was refused in play and must add
    // none.
    ASSERT_TRUE(test::waitUntil([&] { return finished.count() == 1; }, 2000));
    EXPECT_TRUE(sound.play(wav));
    EXPECT_TRUE(test::waitUntil([&] { return finished.count() == 2; }, 3000));
}

}  // namespace
}  // namespace kelvo
