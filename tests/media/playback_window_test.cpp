// The lesson window's playback rules on the real engine: generated lesson
// videos in a temporary install root, played by MpvVideo inside frmSpell.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "builds/build_profile.h"
#include "demo_library.h"
#include "media_fixture.h"
#include "ui/lesson_list_box.h"
#include "player/lesson_window.h"
#include "media/mpv_video.h"
#include "ui/window_label.h"
#include "support/temp_install_root.h"

namespace kelvo {
namespace {

namespace fs = std::filesystem;
using test::waitUntil;

// Plays generated lesson videos through the lesson window on the real engine and checks what its
// click handlers do to the player, the list and the labels. Each test calls open() first, because
// player and window are null until it has built the library, copied a video under every lesson
// code and shown the window. The tests then call the handlers directly and wait, with a time
// limit, for engine signals, states or the frame number read from the picture, since the engine
// answers through the event loop. Positions count two units a frame, so frame 20 is position 40.
class LessonPlayback : public ::testing::Test {
protected:
    // `count` lessons A-1, B-2, ... each with a video of `seconds`; the list
    // opens at entry 0.
    void open(int count, double seconds)
    {
        demo::DemoOptions options;
        for (int slot = 1; slot <= count; ++slot)
            options.lessons.push_back({slot, std::string(1, char('A' + slot - 1)) + "-" + std::to_string(slot),
                                       "Lesson " + std::to_string(slot), seconds, ""});
        options.videos = false;
        options.listPos = 0;
        ASSERT_TRUE(demo::writeDemoLibrary(root.path(), options));
        // One generated file serves every lesson, so the lessons differ by path only: loaded()
        // tells them apart, the picture cannot.
        const std::string video = test::lessonVideo(seconds);
        for (const auto& lesson : options.lessons)
            fs::copy_file(video, root.file("av/" + lesson.code + ".mpg"), fs::copy_options::overwrite_existing);

        player = new MpvVideo(nullptr, {QStringLiteral("null")});
        window = std::make_unique<frmSpell>(kelvo1Profile(), player);
        window->setRestartProgram([] {});
        window->show();
        ASSERT_TRUE(waitUntil([&] { return window->List1->listIndex() == 0; }));
    }
    // Normalised the same way as loaded(), so the two strings compare equal whatever form the path
    // had when the window loaded it.
    QString lessonFile(const std::string& code) const
    {
        return QString::fromStdString(fs::path(root.file("av/" + code + ".mpg")).lexically_normal().string());
    }
    QString loaded() const { return QString::fromStdString(fs::path(player->file().toStdString()).lexically_normal().string()); }
    std::optional<int> frameShown() { return test::frameShownBy(player->container()); }
    // Needs both halves: the engine reporting the seek done, and the picture on screen carrying
    // the frame's number. Gives false after 3 seconds.
    bool settledAt(int frame)
    {
        return waitUntil([&] { return player->seekSettled() && frameShown() == frame; }, 3000);
    }

    // Declared before the window and therefore destroyed after it: the lesson files are still
    // there while the window goes down.
    test::TempInstallRoot root;
    MpvVideo* player = nullptr;
    std::unique_ptr<frmSpell> window;
};

TEST_F(LessonPlayback, RotateAllPlaysEveryLessonInTurnAndStopsAfterTheLast)
{
    open(3, 1.0);
    std::vector<QString> played;
    // Notes the file at each change to Playing. The same file twice running is noted once, so the
    // list holds the order of lessons, not the number of starts.
    QObject::connect(player, &VideoComponent::playStateChanged, [&](int, int now) {
        if (now == VideoComponent::Playing && (played.empty() || played.back() != loaded()))
            played.push_back(loaded());
    });
    int ends = 0;
    QObject::connect(player, &VideoComponent::endOfPlayback, [&](int) { ++ends; });

    window->Arepeat_Click();
    ASSERT_TRUE(window->rotateAllOn());
    ASSERT_TRUE(waitUntil([&] { return ends == 3; }, 15000));
    // The file is unloaded after the last lesson, possibly a moment later than the third end
    // signal, hence a wait of its own.
    ASSERT_TRUE(waitUntil([&] { return player->file().isEmpty(); }, 2000));

    EXPECT_EQ(played, (std::vector<QString>{lessonFile("A-1"), lessonFile("B-2"), lessonFile("C-3")}));
    // The selection rests on the last entry, 2, and does not go round to 0.
    EXPECT_EQ(window->List1->listIndex(), 2);
    EXPECT_FALSE(window->rotateAllOn());
    EXPECT_FALSE(window->repeatOneOn());
    EXPECT_TRUE(isShown(window->Arepeat));
    EXPECT_TRUE(isShown(window->Videoauto));
    EXPECT_EQ(player->playerState(), VideoComponent::Stopped);
    // Nothing starts again after the stop.
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(ends, 3);
}

TEST_F(LessonPlayback, RepeatOneRepeatsTheLesson)
{
    open(3, 1.0);
    int ends = 0;
    QObject::connect(player, &VideoComponent::endOfPlayback, [&](int) { ++ends; });
    window->Videoauto_Click();
    // A second end can only come if the first was followed by another play; the wait below then
    // catches the third start.
    ASSERT_TRUE(waitUntil([&] { return ends == 2; }, 10000));
    ASSERT_TRUE(waitUntil([&] { return player->playerState() == VideoComponent::Playing; }, 2000));
    EXPECT_EQ(loaded(), lessonFile("A-1"));
    EXPECT_EQ(window->List1->listIndex(), 0);
    EXPECT_TRUE(window->repeatOneOn());
}

TEST_F(LessonPlayback, SlowMotionStepsOneUnitATickAndAFrameEveryTwo)
{
    open(2, 4.0);
    window->Label2_Click();
    ASSERT_TRUE(waitUntil([&] { return player->playerState() == VideoComponent::Playing; }));
    std::vector<double> positions;  // after each tick
    // Qt runs slots in the order they were connected, so this one reads the position after any
    // slot the window connected earlier. Stopping the timer inside the 20th tick keeps the count
    // at exactly 20.
    QObject::connect(window->Timer4, &QTimer::timeout, [&] {
        positions.push_back(player->position());
        if (positions.size() == 20)
            window->Timer4->stop();
    });
    window->SlowMotion_Click();
    ASSERT_EQ(player->playerState(), VideoComponent::Paused);
    ASSERT_TRUE(waitUntil([&] { return positions.size() == 20; }, 5000));

    for (std::size_t i = 1; i < positions.size(); ++i)
        EXPECT_EQ(positions[i], positions[i - 1] + 1) << "tick " << i;
    // Whole-number division turns units into frames: positions 36 and 37 both show frame 18.
    const int last = int(positions.back());
    EXPECT_TRUE(settledAt(last / 2)) << "shown " << frameShown().value_or(-1) << ", position " << last;
    EXPECT_EQ(player->position(), last);
    EXPECT_EQ(player->playerState(), VideoComponent::Paused);

    // Normal speed plays on from the frame reached.
    window->Slowoff_Click();
    ASSERT_TRUE(waitUntil([&] { return player->playerState() == VideoComponent::Playing; }));
    // 1000 lies above every frame of a four-second lesson and also stands for a picture whose
    // number could not be read.
    int lowest = 1000;
    // With 37 reached, this waits for frame 22 or later, while lowest keeps the earliest frame
    // seen on the way, which must not be below 18.
    ASSERT_TRUE(waitUntil(
        [&] {
            const int frame = frameShown().value_or(1000);
            lowest = std::min(lowest, frame);
            return frame != 1000 && frame > last / 2 + 3;
        },
        3000));
    EXPECT_GE(lowest, last / 2) << "it plays on from the frame reached, not from the beginning";
}

TEST_F(LessonPlayback, RewindAndForwardMoveTwentyFiveFrames)
{
    open(2, 4.0);
    window->Label2_Click();
    ASSERT_TRUE(waitUntil([&] { return player->playerState() == VideoComponent::Playing; }));
    window->pause_Click();
    ASSERT_EQ(player->playerState(), VideoComponent::Paused);
    player->setPosition(40);  // frame 20
    ASSERT_TRUE(settledAt(20));

    // 25 frames are 50 units: 40 becomes 90, which is frame 45. The position must read so at once;
    // the picture is waited for.
    window->Forward_Click();
    EXPECT_EQ(player->position(), 90);
    EXPECT_TRUE(settledAt(45)) << "shown " << frameShown().value_or(-1);
    window->Rewind_Click();
    EXPECT_EQ(player->position(), 40);
    EXPECT_TRUE(settledAt(20)) << "shown " << frameShown().value_or(-1);
    window->Rewind_Click();  // 40 is not more than 50: no step
    EXPECT_EQ(player->position(), 40);
    EXPECT_TRUE(settledAt(20));
}

TEST_F(LessonPlayback, MuteSilencesAndSoundOnUnmutes)
{
    open(2, 4.0);
    window->Label2_Click();
    ASSERT_TRUE(waitUntil([&] { return player->playerState() == VideoComponent::Playing; }));
    // Asks the engine itself for its mute state, so a label that changed without silencing the
    // sound would not pass.
    EXPECT_FALSE(player->engineMute());
    window->Videomute_Click();
    EXPECT_TRUE(player->engineMute());
    EXPECT_TRUE(isShown(window->videomuteoff));
    window->videomuteoff_Click();
    EXPECT_FALSE(player->engineMute());
    EXPECT_TRUE(isShown(window->Videomute));
}


TEST_F(LessonPlayback, TheFullScreenChoiceHoldsForEveryLessonOfRotateAllAndEscReturns)
{
    open(3, 1.0);
    int ends = 0;
    QObject::connect(player, &VideoComponent::endOfPlayback, [&](int) { ++ends; });
    window->Arepeat_Click();
    window->FullScreenLabel_Click();
    window->FullScreenEsc_Click();
    ASSERT_NE(player->fullScreenWindow(), nullptr);
    EXPECT_TRUE(player->fullScreenWindow()->isFullScreen());
    EXPECT_EQ(window->FullScreenOn, 1);
    // Below 13 is about the first half second at 25 frames a second. An unreadable picture counts
    // as 100 and fails.
    EXPECT_LT(test::frameShownBy(player->fullScreenWindow()).value_or(100), 13) << "from the lesson's beginning";

    // The end count alone would already hold between two lessons; Playing as well means that the
    // next one has begun.
    ASSERT_TRUE(waitUntil([&] { return ends == 1 && player->playerState() == VideoComponent::Playing; }, 5000));
    EXPECT_EQ(loaded(), lessonFile("B-2"));
    ASSERT_NE(player->fullScreenWindow(), nullptr) << "the next lesson stays full screen";

    // Esc returns to the window; the choice stays, so the next lesson is full screen again.
    QTest::keyClick(player->fullScreenWindow(), Qt::Key_Escape);
    EXPECT_EQ(player->fullScreenWindow(), nullptr);
    // This value outlives the full-screen window, and the third lesson opens full screen again
    // with no further click.
    EXPECT_EQ(window->FullScreenOn, 1);
    ASSERT_TRUE(waitUntil([&] { return ends == 2 && player->playerState() == VideoComponent::Playing; }, 5000));
    EXPECT_EQ(loaded(), lessonFile("C-3"));
    EXPECT_NE(player->fullScreenWindow(), nullptr);
}

}  // namespace
}  // namespace kelvo
