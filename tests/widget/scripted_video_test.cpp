// The scripted video stands in for the real one in the lesson window's tests:
// its log, its container and its events must behave as those tests assume.
#include <memory>
#include <vector>

#include <QSignalSpy>
#include <gtest/gtest.h>

#include "support/scripted_video.h"

namespace kelvo {
namespace {

TEST(ScriptedVideo, LogsCallsInOrderAndActsOnItsState)
{
    ScriptedVideo video;
    video.addUnloadableFile("/x/av/B-1.mpg");
    EXPECT_TRUE(video.setFile("/x/av/A-0.mpg"));
    video.setFeature(22, false);
    video.setAppearance(1102, 0xFFFFFF);
    video.play();
    EXPECT_EQ(video.playerState(), VideoComponent::Playing);
    video.pause();
    EXPECT_EQ(video.playerState(), VideoComponent::Paused);
    video.setPosition(52);
    EXPECT_EQ(video.position(), 52);
    EXPECT_FALSE(video.setFile("/x/av/B-1.mpg"));
    EXPECT_EQ(video.file(), "");
    video.play();  // nothing loaded: stays stopped
    EXPECT_EQ(video.playerState(), VideoComponent::Stopped);

    const std::vector<std::string> expected{
        "setFile(/x/av/A-0.mpg)", "setFeature(22,false)", "setAppearance(1102,16777215)", "play()",
        "pause()", "setPosition(52)", "setFile(/x/av/B-1.mpg)", "play()"};
    EXPECT_EQ(video.calls(), expected);
    EXPECT_EQ(video.indexOf("play()", 4), 7);
}

TEST(ScriptedVideo, ContainerSizeIsTwipsOverFifteenAndSurvivesItsWindow)
{
    auto video = std::make_unique<ScriptedVideo>();
    {
        QWidget window;
        video->container()->setParent(&window);
        video->setContainerWidthTwips(7820);
        video->setContainerHeightTwips(6490);
        video->setContainerEnabled(false);
        video->setContainerVisible(true);
        EXPECT_EQ(video->container()->size(), QSize(521, 432));
        EXPECT_EQ(video->containerWidthTwips(), 7820);
        EXPECT_FALSE(video->containerEnabled());
        EXPECT_TRUE(video->containerVisible());
    }
    // The window deleted the container with its children.
    EXPECT_EQ(video->container(), nullptr);
    video.reset();  // must not delete it again
}

TEST(ScriptedVideo, PlayToEndRaisesEndThenStateChangeToStopped)
{
    ScriptedVideo video;
    video.setFile("/x/av/A-0.mpg");
    video.setLengthValue(250);
    video.setRewindAtEnd(true);
    video.play();
    std::vector<std::string> order;
    QObject::connect(&video, &VideoComponent::endOfPlayback, [&](int) { order.push_back("end"); });
    QObject::connect(&video, &VideoComponent::playStateChanged, [&](int from, int to) {
        order.push_back("state " + std::to_string(from) + "->" + std::to_string(to));
    });
    video.playToEnd();
    EXPECT_EQ(order, (std::vector<std::string>{"end", "state 2->0"}));
    EXPECT_EQ(video.position(), 250);
    video.play();  // rewind at end: starts again from the beginning
    EXPECT_EQ(video.position(), 0);
    EXPECT_EQ(video.playerState(), VideoComponent::Playing);

    video.setRewindAtEnd(false);
    video.setPosition(300);  // past the end: the end
    EXPECT_EQ(video.position(), 250);
    video.stop();
    video.setPosition(250);
    video.play();  // at the end without rewind: stays there, stopped
    EXPECT_EQ(video.position(), 250);
    EXPECT_EQ(video.playerState(), VideoComponent::Stopped);
}

}  // namespace
}  // namespace kelvo
