// The face the lesson window shows the desktop: its status and lesson read
// the window, and `changed` comes with each kind of change the desktop
// follows (the play state, slow motion starting and ending, another lesson,
// the unload) and not without one, so no one needs to ask in between.
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "media/video_component.h"
#include "platform/code_page.h"
#include "player/lesson_window_face.h"
#include "ui/lesson_list_box.h"
#include "widget/playback/playback_fixture.h"

namespace kelvo::test {
namespace {

using Status = LessonWindowFace::Status;

class FaceChanges : public ::testing::Test {
protected:
    FaceChanges()
    {
        // The play state's events come from the event loop, as the engine's do;
        // no frame is played meanwhile.
        p.video().runByItself(60'000);
        p.video().setLengthValue(1000);
    }

    // The changes told of since the last call, once the event loop has
    // delivered the video's events.
    int changes()
    {
        QTest::qWait(20);
        const int told = static_cast<int>(spy.count());
        spy.clear();
        return told;
    }

    PlaybackWindow p{"kelvo1", 6, 2};
    LessonWindowFace& face = p.w().desktopFace();
    QSignalSpy spy{&face, &LessonWindowFace::changed};
};

TEST_F(FaceChanges, TheWindowOffersItsFace)
{
    EXPECT_EQ(LessonWindowFace::of(&p.w()), &face);
    EXPECT_EQ(LessonWindowFace::of(nullptr), nullptr);
    EXPECT_EQ(LessonWindowFace::of(p.w().List1), nullptr);
}

TEST_F(FaceChanges, EachChangeOfThePlayState)
{
    ASSERT_EQ(changes(), 0);
    p.w().Label2_Click();
    EXPECT_EQ(changes(), 1);
    EXPECT_EQ(face.status(), Status::Playing);
    p.w().pause_Click();
    EXPECT_EQ(changes(), 1);
    EXPECT_EQ(face.status(), Status::Paused);
    p.w().Pauseoff_Click();
    EXPECT_EQ(changes(), 1);
    EXPECT_EQ(face.status(), Status::Playing);
    p.w().Rewind_Click();
    p.w().Videomute_Click();
    EXPECT_EQ(changes(), 0) << "still playing the same lesson";
    p.w().stop_Click();
    EXPECT_EQ(changes(), 1);
    EXPECT_EQ(face.status(), Status::Stopped);
}

TEST_F(FaceChanges, SlowMotionStartingAndEndingOnAPausedVideo)
{
    p.w().Label2_Click();
    p.w().pause_Click();
    changes();
    ASSERT_EQ(face.status(), Status::Paused);

    // The video stays paused: only Timer4 tells that it steps.
    p.w().SlowMotion_Click();
    ASSERT_TRUE(p.w().Timer4->isActive());
    EXPECT_EQ(changes(), 1);
    EXPECT_EQ(face.status(), Status::Playing);
    for (int tick = 0; tick < 5; ++tick)
        p.w().Timer4_Timer();
    EXPECT_EQ(changes(), 0) << "steps are no change";

    // Cancel of the notes editor stops the stepping and nothing else.
    p.w().Command2_Click();
    ASSERT_FALSE(p.w().Timer4->isActive());
    ASSERT_EQ(p.video().playerState(), VideoComponent::Paused);
    EXPECT_EQ(changes(), 1);
    EXPECT_EQ(face.status(), Status::Paused);
}

TEST_F(FaceChanges, AnotherLesson)
{
    ASSERT_TRUE(face.lesson());
    EXPECT_EQ(face.lesson()->code, PlaybackWindow::codeOfEntry(2));

    p.select(4);
    EXPECT_EQ(changes(), 1);
    ASSERT_TRUE(face.lesson());
    EXPECT_EQ(face.lesson()->code, PlaybackWindow::codeOfEntry(4));
    EXPECT_EQ(face.lesson()->slot, 5);
    EXPECT_EQ(face.lesson()->description, fromAnsi(p.w().recordBuffer.description()).trimmed());
    EXPECT_FALSE(face.lesson()->description.isEmpty());

    // Enter shows the same lesson again: nothing changed.
    QTest::keyClick(p.w().List1, Qt::Key_Return);
    EXPECT_EQ(changes(), 0);

    // The previous-lesson button while a lesson plays: it stops, and the
    // lesson before is current.
    p.w().Label2_Click();
    changes();
    p.w().Label5_Click();
    EXPECT_GE(changes(), 1);
    EXPECT_EQ(face.status(), Status::Stopped);
    EXPECT_EQ(face.lesson()->code, PlaybackWindow::codeOfEntry(3));
}

TEST_F(FaceChanges, TheUnloadEvenWhenNothingPlays)
{
    ASSERT_EQ(face.status(), Status::Stopped);
    changes();
    p.w().Form_Unload();
    EXPECT_EQ(changes(), 1);
}

}  // namespace
}  // namespace kelvo::test
