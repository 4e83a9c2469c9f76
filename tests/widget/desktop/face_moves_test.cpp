// Where the picture is, as the lesson window's face tells the desktop and
// moves it: positions in microseconds, moves held inside the video and its
// loop as the window's own moves are, a jump told for each move a handler
// makes and each turn of the loop (never for the frames play shows in turn),
// and the practice speed set to the nearest step as the speed keys set it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "library/practice_file.h"
#include "media/video_component.h"
#include "player/lesson_window_face.h"
#include "ui/corner_badge.h"
#include "widget/playback/playback_fixture.h"

namespace kelvo::test {
namespace {

// The scripted video plays 25 frames a second: a unit is 20 ms.
constexpr std::int64_t usPerUnit = 20'000;

class FaceMoves : public ::testing::Test {
protected:
    FaceMoves()
    {
        // Paused 120 units (2.4 s) into a video of 1000 units (20 s).
        bringTo(p, Start::paused, Played::partway);
    }

    // The jumps told since the last call, once the video's reports of where
    // the moves landed have come.
    std::vector<std::int64_t> jumps()
    {
        QTest::qWait(10);
        std::vector<std::int64_t> told;
        for (const auto& signal : spy)
            told.push_back(signal.at(0).value<std::int64_t>());
        spy.clear();
        return told;
    }

    PlaybackWindow p{"kelvo1", 4};
    LessonWindowFace& face = p.w().desktopFace();
    QSignalSpy spy{&face, &LessonWindowFace::positionJumped};
};

TEST_F(FaceMoves, TheVideoInMicroseconds)
{
    EXPECT_TRUE(face.videoLoaded());
    EXPECT_EQ(face.lengthUs(), 1000 * usPerUnit);
    EXPECT_EQ(face.positionUs(), 120 * usPerUnit);
    p.w().stop_Click();
    EXPECT_FALSE(face.videoLoaded());
    EXPECT_EQ(face.lengthUs(), 0);
    EXPECT_EQ(face.positionUs(), 0);
    face.moveBy(1'000'000);
    EXPECT_FALSE(face.moveTo(1'000'000));
    EXPECT_TRUE(jumps().empty());
}

struct MoveCase {
    const char* name;
    std::optional<std::pair<double, double>> loop;  // units
    double from;                                    // units
    std::optional<std::int64_t> by;                 // moveBy, else moveTo
    std::int64_t us;
    double lands;  // units
};

TEST_F(FaceMoves, MovesAreHeldInsideTheVideoAndItsLoop)
{
    const std::pair<double, double> loop{200, 300};
    const MoveCase cases[] = {
        {"a second on", {}, 120, 0, 1'000'000, 170},
        {"a second back", {}, 120, 0, -1'000'000, 70},
        {"back past the start", {}, 120, 0, -10'000'000, 0},
        {"on past the end", {}, 120, 0, 30'000'000, 1000},
        {"to 2 s", {}, 120, {}, 2'000'000, 100},
        {"to the start", {}, 120, {}, 0, 0},
        {"to the end", {}, 120, {}, 20'000'000, 1000},
        {"in the loop, back before A waits at A", loop, 250, 0, -3'000'000, 200},
        {"in the loop, on to B's frame", loop, 250, 0, 1'000'000, 300},
        {"in the loop, on past B turns to A", loop, 250, 0, 2'000'000, 200},
        {"in the loop, to a place after it", loop, 250, {}, 10'000'000, 200},
        {"in the loop, to a place before it", loop, 250, {}, 1'000'000, 200},
        {"in the loop, to a place in it", loop, 250, {}, 5'000'000, 250},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        p.video().clearLoop();
        p.video().setPositionValue(c.from);
        if (c.loop)
            p.video().setLoop(c.loop->first, c.loop->second);
        jumps();
        if (c.by)
            face.moveBy(c.us);
        else
            EXPECT_TRUE(face.moveTo(c.us));
        EXPECT_EQ(p.video().position(), c.lands);
        EXPECT_EQ(face.positionUs(), std::int64_t(c.lands) * usPerUnit);
        EXPECT_EQ(jumps(), std::vector<std::int64_t>{std::int64_t(c.lands) * usPerUnit});
        EXPECT_EQ(p.video().playerState(), VideoComponent::Paused) << "a move leaves play as it was";
    }
}

TEST_F(FaceMoves, APlaceOutsideTheVideoIsRefused)
{
    for (const std::int64_t us : {std::int64_t(-1), std::int64_t(-5'000'000), 1000 * usPerUnit + 1'000}) {
        SCOPED_TRACE(us);
        EXPECT_FALSE(face.moveTo(us));
        EXPECT_EQ(p.video().position(), 120);
        EXPECT_TRUE(jumps().empty());
    }
}

// Each handler that moves the picture tells where it went, once, though the
// video reports the landing as well.
TEST_F(FaceMoves, EachMoveOfAHandlerIsAJump)
{
    const struct {
        const char* name;
        void (*move)(frmSpell&);
        double lands;
    } cases[] = {
        {"rewind", [](frmSpell& w) { w.Rewind_Click(); }, 70},
        {"forward", [](frmSpell& w) { w.Forward_Click(); }, 170},
        {"a frame forward", [](frmSpell& w) { w.stepOneFrame(+1); }, 122},
        {"a frame back", [](frmSpell& w) { w.stepOneFrame(-1); }, 118},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        p.video().setPositionValue(120);
        jumps();
        c.move(p.w());
        EXPECT_EQ(jumps(), std::vector<std::int64_t>{std::int64_t(c.lands) * usPerUnit});
    }

    // The loop put on with L at 120 and then at 200: the picture goes to A.
    p.video().setPositionValue(200);
    p.w().loopKey();
    EXPECT_TRUE(jumps().empty()) << "marking A moves nothing";
    p.video().setPositionValue(120);
    jumps();
    p.w().loopKey();
    EXPECT_EQ(jumps(), std::vector<std::int64_t>{120 * usPerUnit});
}

TEST_F(FaceMoves, PlayIsNoJumpButEachTurnOfTheLoopIs)
{
    p.video().runByItself(4);
    p.w().Pauseoff_Click();
    ASSERT_EQ(p.video().playerState(), VideoComponent::Playing);
    QTest::qWait(150);
    EXPECT_GT(face.positionUs(), 130 * usPerUnit) << "the video plays";
    EXPECT_TRUE(jumps().empty());

    // A section of eleven frames: it turns every 44 ms or so.
    p.video().setLoop(400, 420);
    jumps();
    QTest::qWait(300);
    const auto turns = jumps();
    EXPECT_GE(turns.size(), 2u);
    for (const std::int64_t turn : turns)
        EXPECT_EQ(turn, 400 * usPerUnit);

    // Slow motion steps round the section too.
    p.w().SlowMotion_Click();
    ASSERT_TRUE(p.w().Timer4->isActive());
    p.w().Timer4->setInterval(60'000);  // the steps below are the only ones
    p.video().setPositionValue(418);
    jumps();
    for (int tick = 0; tick < 4; ++tick)
        p.w().Timer4_Timer();
    EXPECT_EQ(jumps(), std::vector<std::int64_t>{400 * usPerUnit});
}

TEST_F(FaceMoves, TheSpeedAskedForIsTheNearestPracticeSpeedKeptWithTheLesson)
{
    QSignalSpy changes(&face, &LessonWindowFace::changed);
    EXPECT_EQ(face.practiceSpeed(), 1.0);
    face.setPracticeSpeed(0.72);
    EXPECT_EQ(face.practiceSpeed(), 0.7);
    EXPECT_EQ(p.w().practice().speed, 0.7);
    EXPECT_EQ(p.video().practiceSpeed(), 0.7);
    EXPECT_EQ(p.w().practiceBadge->text(), QString::fromUtf8("0.7\u00d7"));
    EXPECT_TRUE(std::filesystem::exists(p.harness().mediaFile(PlaybackWindow::codeOfEntry(0) + ".practice")));
    EXPECT_EQ(changes.count(), 1);

    face.setPracticeSpeed(0.7);
    EXPECT_EQ(changes.count(), 1) << "the same speed is no change";

    // The window's own speed key is a change the desktop hears of as well.
    p.w().stepPracticeSpeed(+1);
    EXPECT_EQ(face.practiceSpeed(), 0.8);
    EXPECT_EQ(changes.count(), 2);

    // Another lesson brings its own speed.
    p.w().stop_Click();
    changes.clear();
    p.select(1);
    EXPECT_EQ(face.practiceSpeed(), normalPracticeSpeed);
    EXPECT_GE(changes.count(), 1);
}

}  // namespace
}  // namespace kelvo::test
