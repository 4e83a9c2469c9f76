// One contract for both video components: the same cases run over the real
// engine (MpvVideo on a generated one-second lesson) and over the stand-in
// the widget tests use (ScriptedVideo, running by itself as the engine does),
// so that the stand-in cannot drift from the engine.
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "media_fixture.h"
#include "media/mpv_video.h"
#include "support/scripted_video.h"

namespace kelvo {
namespace {

using test::EventLog;
using test::waitUntil;

// How each implementation is made, and how long a position takes to settle.
template <class Video>
struct Implementation;

template <>
struct Implementation<MpvVideo> {
    static constexpr const char* name = "MpvVideo";
    static std::unique_ptr<MpvVideo> make(const QString&)
    {
        auto video = std::make_unique<MpvVideo>(nullptr, MpvVideoOptions{QStringLiteral("null")});
        test::showFrameSized(*video);
        return video;
    }
    static void settle(MpvVideo& video) { ASSERT_TRUE(waitUntil([&] { return video.seekSettled(); })); }
};

template <>
struct Implementation<ScriptedVideo> {
    static constexpr const char* name = "ScriptedVideo";
    static std::unique_ptr<ScriptedVideo> make(const QString& unloadable)
    {
        auto video = std::make_unique<ScriptedVideo>();
        video->setLengthValue(50);  // what the engine finds in the one-second lesson
        video->addUnloadableFile(unloadable);
        video->runByItself();
        return video;
    }
    static void settle(ScriptedVideo&) {}
};

struct ImplementationNames {
    template <class Video>
    static std::string GetName(int) { return Implementation<Video>::name; }
};

template <class Video>
class VideoContract : public ::testing::Test {
protected:
    VideoContract()
        : lesson(QString::fromStdString(test::lessonVideo(1.0))),  // 25 frames: length 50
          notAVideo(dir.filePath(QStringLiteral("A-9.mpg"))),
          video(Implementation<Video>::make(notAVideo)),
          log(*video)
    {
        std::ofstream(notAVideo.toStdString()) << "These are my notes for the lesson.\r\n";
    }

    // Lets queued events arrive without waiting for anything in particular.
    static void pass(int ms) { waitUntil([] { return false; }, ms); }
    bool waitForEnds(int ends) { return waitUntil([&] { return log.count("end") == ends; }, 4000); }
    void settle() { Implementation<Video>::settle(*video); }

    QTemporaryDir dir;
    const QString lesson;
    const QString notAVideo;
    std::unique_ptr<Video> video;
    EventLog log;
};

using Implementations = ::testing::Types<ScriptedVideo, MpvVideo>;
TYPED_TEST_SUITE(VideoContract, Implementations, ImplementationNames);

TYPED_TEST(VideoContract, TheEndComesBeforeTheStateChange)
{
    auto& video = *this->video;
    ASSERT_TRUE(video.setFile(this->lesson));
    ASSERT_EQ(video.length(), 50);
    video.play();
    EXPECT_EQ(video.playerState(), VideoComponent::Playing);
    EXPECT_TRUE(this->log.events.empty()) << "no event inside the call";
    ASSERT_TRUE(this->waitForEnds(1));
    this->pass(300);
    EXPECT_EQ(this->log.events, (std::vector<std::string>{"0->2", "end", "2->0"}));
    EXPECT_EQ(video.playerState(), VideoComponent::Stopped);
    EXPECT_EQ(video.position(), video.length());
}

TYPED_TEST(VideoContract, PlayAtTheEndWithoutRewindStaysAtTheEnd)
{
    auto& video = *this->video;
    ASSERT_TRUE(video.setFile(this->lesson));
    video.play();
    ASSERT_TRUE(this->waitForEnds(1));
    video.play();
    this->pass(400);
    EXPECT_EQ(video.playerState(), VideoComponent::Stopped);
    EXPECT_EQ(video.position(), video.length());
    EXPECT_EQ(this->log.count("end"), 1);
    EXPECT_EQ(this->log.events.back(), "2->0");
}

TYPED_TEST(VideoContract, PlayAtTheEndWithRewindStartsAgain)
{
    auto& video = *this->video;
    ASSERT_TRUE(video.setFile(this->lesson));
    video.setRewindAtEnd(true);
    video.play();
    ASSERT_TRUE(this->waitForEnds(1));
    video.play();
    EXPECT_EQ(video.playerState(), VideoComponent::Playing);
    EXPECT_LT(video.position(), 20);
    ASSERT_TRUE(this->waitForEnds(2));
    this->pass(300);
    EXPECT_EQ(this->log.events, (std::vector<std::string>{"0->2", "end", "2->0", "0->2", "end", "2->0"}));
}

TYPED_TEST(VideoContract, StopReturnsToPositionZero)
{
    auto& video = *this->video;
    ASSERT_TRUE(video.setFile(this->lesson));
    video.play();
    ASSERT_TRUE(waitUntil([&] { return video.position() >= 10; }));
    video.stop();
    EXPECT_EQ(video.position(), 0) << "at once";
    EXPECT_EQ(video.playerState(), VideoComponent::Stopped);
    this->settle();
    this->pass(200);
    EXPECT_EQ(video.position(), 0);
    EXPECT_EQ(this->log.events, (std::vector<std::string>{"0->2", "2->0"}));

    // From the end as well.
    video.play();
    ASSERT_TRUE(this->waitForEnds(1));
    video.stop();
    this->settle();
    EXPECT_EQ(video.position(), 0);
    EXPECT_EQ(video.playerState(), VideoComponent::Stopped);
}

TYPED_TEST(VideoContract, PositionsStayBetweenZeroAndTheLength)
{
    struct Case {
        double set, reads;
    };
    const Case cases[] = {{-7, 0}, {0, 0}, {25, 25}, {49, 49}, {50, 50}, {60, 50}, {1000, 50}, {2, 2}};
    auto& video = *this->video;
    video.setPosition(30);
    EXPECT_EQ(video.position(), 0) << "nothing loaded";
    EXPECT_EQ(video.length(), 0);

    ASSERT_TRUE(video.setFile(this->lesson));
    for (const Case& c : cases) {
        SCOPED_TRACE("set " + std::to_string(c.set));
        video.setPosition(c.set);
        EXPECT_EQ(video.position(), c.reads) << "at once";
        this->settle();
        EXPECT_EQ(video.position(), c.reads);
        EXPECT_EQ(video.playerState(), VideoComponent::Stopped);
    }
    this->pass(200);
    EXPECT_TRUE(this->log.events.empty()) << "positions set while stopped raise nothing";
}

TYPED_TEST(VideoContract, AFailedLoadLeavesNoFile)
{
    auto& video = *this->video;
    ASSERT_TRUE(video.setFile(this->lesson));
    video.play();
    ASSERT_TRUE(waitUntil([&] { return this->log.events.size() == 1; }));

    EXPECT_FALSE(video.setFile(this->notAVideo));
    EXPECT_EQ(video.file(), "");
    EXPECT_EQ(video.playerState(), VideoComponent::Stopped);
    EXPECT_EQ(video.position(), 0);
    EXPECT_EQ(video.length(), 0);
    video.play();  // nothing loaded: nothing plays
    this->pass(300);
    EXPECT_EQ(video.playerState(), VideoComponent::Stopped);
    EXPECT_EQ(this->log.events, (std::vector<std::string>{"0->2", "2->0"})) << "the play was cut short: no end";

    ASSERT_TRUE(video.setFile(this->lesson)) << "the next file loads as ever";
    EXPECT_EQ(video.file(), this->lesson);
}

TYPED_TEST(VideoContract, MuteAndPictureModeRoundTrip)
{
    auto& video = *this->video;
    EXPECT_FALSE(video.mute());
    EXPECT_EQ(video.pictureMode(), VideoComponent::FittedMode);
    for (const bool loaded : {false, true}) {
        SCOPED_TRACE(loaded ? "loaded" : "nothing loaded");
        if (loaded)
            ASSERT_TRUE(video.setFile(this->lesson));
        for (const bool on : {true, false, true}) {
            video.setMute(on);
            EXPECT_EQ(video.mute(), on);
        }
        for (const int mode : {VideoComponent::FullScreenMode, VideoComponent::FittedMode}) {
            video.setPictureMode(mode);
            EXPECT_EQ(video.pictureMode(), mode);
        }
    }
    ASSERT_TRUE(video.setFile(this->lesson));
    EXPECT_TRUE(video.mute()) << "mute holds across loads";
}

}  // namespace
}  // namespace kelvo
