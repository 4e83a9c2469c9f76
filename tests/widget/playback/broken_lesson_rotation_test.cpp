// Rotate-all passes over a lesson whose video cannot be loaded: its picture
// shows for two seconds, then the rotation goes on as at a video's end (the
// next lesson plays, or is stepped when slow motion runs), and at the last
// lesson it stops as the end does. Outside rotate-all, or once the rotation
// has been left, nothing moves on.
#include <string>

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "media/video_component.h"
#include "ui/lesson_list_box.h"
#include "widget/playback/playback_fixture.h"

namespace kelvo::test {
namespace {

constexpr int lessonCount = 4;
constexpr int lastEntry = lessonCount - 1;
// Long enough for the pass-over, short of it by a margin a busy machine keeps.
constexpr int passOverMs = frmSpell::brokenLessonMs;
constexpr int beforePassOverMs = passOverMs * 3 / 4;

class BrokenLessonInRotation : public ::testing::Test {
protected:
    // Rotate-all on to lesson `broken`, whose video cannot be loaded, at the
    // end of the lesson before it.
    void rotateInto(int broken)
    {
        p.video().addUnloadableFile(QString::fromStdString(p.videoPath(PlaybackWindow::codeOfEntry(broken))));
        p.select(broken - 1);
        p.w().Arepeat_Click();
        ASSERT_EQ(p.video().playerState(), VideoComponent::Playing);
        p.video().playToEnd();
        ASSERT_EQ(p.w().List1->listIndex(), broken);
        ASSERT_TRUE(p.video().file().isEmpty()) << "the broken lesson loads nothing";
    }

    PlaybackWindow p{"kelvo1", lessonCount, 0};
};

TEST_F(BrokenLessonInRotation, ShowsForTwoSecondsThenTheNextLessonPlays)
{
    rotateInto(1);
    QTest::qWait(beforePassOverMs);
    EXPECT_EQ(p.w().List1->listIndex(), 1) << "the broken lesson's picture still shows";
    EXPECT_TRUE(p.w().rotateAllOn());

    ASSERT_TRUE(QTest::qWaitFor([&] { return p.w().List1->listIndex() == 2; }, passOverMs)) << p.w().List1->listIndex();
    EXPECT_EQ(p.video().file().toStdString(), p.videoPath(PlaybackWindow::codeOfEntry(2)));
    EXPECT_EQ(p.video().playerState(), VideoComponent::Playing);
    EXPECT_TRUE(p.w().rotateAllOn());
}

TEST_F(BrokenLessonInRotation, AtTheLastLessonItStopsAsTheEndDoes)
{
    rotateInto(lastEntry);
    QTest::qWait(beforePassOverMs);
    EXPECT_TRUE(p.w().rotateAllOn());

    ASSERT_TRUE(QTest::qWaitFor([&] { return !p.w().rotateAllOn(); }, passOverMs));
    EXPECT_EQ(facesOf(p.w()), firstFaces());
    EXPECT_EQ(p.w().List1->listIndex(), lastEntry);
    EXPECT_TRUE(p.video().file().isEmpty());
    EXPECT_EQ(p.w().PlayOn, 0);
}

TEST_F(BrokenLessonInRotation, InSlowMotionTheNextLessonIsStepped)
{
    const int broken = 2;
    p.video().addUnloadableFile(QString::fromStdString(p.videoPath(PlaybackWindow::codeOfEntry(broken))));
    p.select(broken - 1);
    p.w().Arepeat_Click();
    p.w().SlowMotion_Click();
    ASSERT_TRUE(p.w().Timer4->isActive());
    // The stepped lesson reaches its end on the next tick.
    p.video().setLengthValue(50);
    p.video().setPositionValue(49);
    p.w().Timer4_Timer();
    ASSERT_EQ(p.w().List1->listIndex(), broken);
    ASSERT_TRUE(p.video().file().isEmpty());
    EXPECT_FALSE(p.w().Timer4->isActive()) << "nothing to step";

    ASSERT_TRUE(QTest::qWaitFor([&] { return p.w().List1->listIndex() == broken + 1; }, passOverMs + beforePassOverMs))
        << p.w().List1->listIndex();
    EXPECT_EQ(p.video().file().toStdString(), p.videoPath(PlaybackWindow::codeOfEntry(broken + 1)));
    EXPECT_TRUE(p.w().Timer4->isActive());
    EXPECT_EQ(p.video().playerState(), VideoComponent::Paused);
    EXPECT_EQ(facesOf(p.w()).slow, "normal speed");
    EXPECT_TRUE(p.w().rotateAllOn());
}

TEST_F(BrokenLessonInRotation, LeavingTheRotationMeanwhileKeepsTheLesson)
{
    rotateInto(1);
    p.w().Arepeatoff_Click();
    QTest::qWait(passOverMs + beforePassOverMs);
    EXPECT_EQ(p.w().List1->listIndex(), 1);
    EXPECT_TRUE(p.video().file().isEmpty());
    EXPECT_EQ(facesOf(p.w()), firstFaces());
}

TEST(BrokenLessonOutsideRotation, PlayOnceStaysOnIt)
{
    PlaybackWindow p("kelvo1", lessonCount, 1);
    p.video().addUnloadableFile(QString::fromStdString(p.videoPath(PlaybackWindow::codeOfEntry(1))));
    p.w().Label2_Click();
    ASSERT_TRUE(p.video().file().isEmpty());
    QTest::qWait(passOverMs + beforePassOverMs);
    EXPECT_EQ(p.w().List1->listIndex(), 1);
    EXPECT_TRUE(p.video().file().isEmpty());
}

}  // namespace
}  // namespace kelvo::test
