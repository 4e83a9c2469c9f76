// A student's take in the lesson window, on a scripted take: Y cycles the
// view (kept per lesson), the lesson's picture in the left half side by
// side, the take following the lesson's clock with its offset, a black half
// saying "before your take" / "after your take", < and > kept in the
// alignment file, M mirroring both, the menu's entries (add, pick, remove),
// and nothing of it all while no take is shown.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include "library/practice_file.h"
#include "library/take_file.h"
#include "media/video_component.h"
#include "player/take_stage.h"
#include "support/scripted_take.h"
#include "support/test_videos.h"
#include "ui/corner_badge.h"
#include "widget/playback/playback_fixture.h"

namespace kelvo::test {
namespace {

// A menu action by its text up to the tab that shows its key, in submenus too.
QAction* actionNamed(const QMenu& menu, const QString& text)
{
    // Depth first: an action's own text is compared before its submenu is searched, so the first
    // match in menu order wins. Text without a tab is compared whole. The result belongs to the
    // menu, and is null when nothing matches.
    for (QAction* action : menu.actions()) {
        if (action->text().section(QChar(u'\t'), 0, 0) == text)
            return action;
        if (action->menu())
            if (QAction* inner = actionNamed(*action->menu(), text))
                return inner;
    }
    return nullptr;
}

// Only the start of a logged call is compared, so the arguments do not matter. TakeWindow clears
// the log at the end of its setup, so this tells what happened since then.
bool pictureAreaCalled(const ScriptedVideo& video)
{
    for (const std::string& call : video.calls())
        if (call.rfind("setPictureArea", 0) == 0)
            return true;
    return false;
}

// Lesson entry 2 of six, with `takes` listed (their files in av/ too), its
// video loaded 3000 units (60 s) long and paused at the start; each take's
// engine is a scripted one.
struct TakeWindow {
    // The default is one take, number 1, 400 ms on and already lined up. The empty name in each
    // entry is filled in below, as it depends on the lesson's code.
    explicit TakeWindow(std::vector<LessonTake> listed = {{1, 400, true, ""}}) : p("kelvo1", 6, 0)
    {
        code = PlaybackWindow::codeOfEntry(2);
        for (LessonTake& take : listed) {
            take.fileName = code + ".take" + std::to_string(take.number) + ".mp4";
            writeWholeFile(p.harness().mediaFile(take.fileName), "take");
        }
        // An empty list leaves the lesson with no takes file at all, not an empty one. The files
        // must be there before the lesson is selected below.
        if (!listed.empty())
            EXPECT_TRUE(writeTakesFile(code, listed));
        // The window owns the engine it gets here; take_ only watches the latest one made. The
        // pointer is taken before the return moves the engine out. Its length of 4 seconds is what
        // the follow cases run past.
        p.w().setTakeMaker([this] {
            ++enginesMade;
            auto take = std::make_unique<ScriptedTake>(4.0);
            take_ = take.get();
            return take;
        });
        p.video().setLengthValue(3000);
        p.select(2);
        p.w().Label2_Click();
        p.w().pause_Click();
        // Drops the calls made by the setup itself, so tests see only what their own keys and
        // positions cause.
        p.video().clearCalls();
    }
    TakeStage& stage() { return *p.w().takeStage; }
    // Valid only once the window has asked for an engine, which the first Y does when a take is
    // listed. Before that take_ is null.
    ScriptedTake& take() { return *take_; }
    // An absent file reads as empty text, so a test can compare with "" to say that nothing was
    // kept.
    std::string practiceKept() const
    {
        const std::string path = p.harness().root().file("av/" + code + ".practice");
        return fileExists(path) ? readWholeFile(path) : std::string();
    }
    std::string takesKept() const { return readWholeFile(p.harness().mediaFile(code + ".takes")); }
    // < and > come with Shift on most keyboards.
    void key(int key)
    {
        const bool shifted = key == Qt::Key_Less || key == Qt::Key_Greater;
        QTest::keyClick(&p.w(), Qt::Key(key), shifted ? Qt::ShiftModifier : Qt::NoModifier);
    }
    QImage stagePixels() { return stage().grab().toImage(); }

    // Mutable so that the const readers above can go through the fixture to its harness.
    mutable PlaybackWindow p;
    std::string code;
    int enginesMade = 0;
    ScriptedTake* take_ = nullptr;
};

struct ViewStep {
    TakeView view;
    QRectF lessonArea;
    bool stageShown;
    const char* badge;
    const char* viewLine;  // in the practice file; "" : none
};

TEST(TakeView, YCyclesAloneSideBySideGhostAloneAndTheViewIsKeptWithTheLesson)
{
    TakeWindow w;
    EXPECT_EQ(w.enginesMade, 0) << "no second engine before a take is shown";
    // In the order the presses of Y reach them, starting from alone. Alone is the default, so
    // going back to it leaves no view line in the practice file, and the badge is empty.
    const ViewStep steps[] = {
        {TakeView::sideBySide, QRectF(0, 0, 0.5, 1), true, "Side by side", "view side\n"},
        {TakeView::ghost, QRectF(0, 0, 1, 1), true, "Ghost", "view ghost\n"},
        {TakeView::alone, QRectF(0, 0, 1, 1), false, "", ""},
    };
    for (const ViewStep& step : steps) {
        w.key(Qt::Key_Y);
        SCOPED_TRACE(step.badge);
        EXPECT_EQ(w.p.w().practice().takeView, step.view);
        EXPECT_EQ(w.p.video().pictureArea(), step.lessonArea);
        EXPECT_EQ(w.stage().isVisible(), step.stageShown);
        EXPECT_EQ(w.p.w().practiceBadge->text(), QString::fromUtf8(step.badge));
        const std::string kept = w.practiceKept();
        // Checked both ways: the last step fails if the line of the step before stays behind in
        // the file.
        EXPECT_EQ(kept.find("view ") != std::string::npos, *step.viewLine != 0) << kept;
        if (*step.viewLine)
            EXPECT_NE(kept.find(step.viewLine), std::string::npos) << kept;
    }
    // One engine serves the whole cycle: hiding the take and changing its view do not make
    // another.
    EXPECT_EQ(w.enginesMade, 1);
    EXPECT_EQ(w.take().calls().front(), "setFile(" + w.p.harness().mediaFile(w.code + ".take1.mp4") + ")");

    // Side by side again, then another lesson and back: the view comes back with its lesson.
    w.key(Qt::Key_Y);
    // Lesson 3 has no view of its own kept, so the side by side of lesson 2 must not carry over to
    // it, nor the halved picture.
    w.p.select(3);
    EXPECT_EQ(w.p.w().practice().takeView, TakeView::alone);
    EXPECT_FALSE(w.stage().isVisible());
    EXPECT_EQ(w.p.video().pictureArea(), QRectF(0, 0, 1, 1));
    w.p.select(2);
    w.p.w().Label2_Click();
    EXPECT_EQ(w.p.w().practice().takeView, TakeView::sideBySide);
    EXPECT_TRUE(w.stage().isVisible());
    EXPECT_EQ(w.p.video().pictureArea(), QRectF(0, 0, 0.5, 1));
}

TEST(TakeView, WithoutATakeYSaysSoAndNothingChanges)
{
    // The list is given explicitly because the default argument would bring a take along.
    TakeWindow w(std::vector<LessonTake>{});
    w.key(Qt::Key_Y);
    // With no take to shift, this key too must leave no file and make no engine.
    w.key(Qt::Key_Greater);
    EXPECT_EQ(w.p.w().practice().takeView, TakeView::alone);
    EXPECT_EQ(w.enginesMade, 0);
    EXPECT_FALSE(pictureAreaCalled(w.p.video()));
    EXPECT_EQ(w.practiceKept(), "");
    EXPECT_TRUE(w.p.w().practiceBadge->text().startsWith(QStringLiteral("No take of this lesson yet")));
}

struct FollowCase {
    const char* name;
    // Added to the lesson's time to get the take's: a positive offset shows a later moment of the
    // take.
    long offsetMs;
    double lessonUnits;
    bool playing;
    const char* call;     // the take's last call
    const char* caption;  // over its half
};
std::ostream& operator<<(std::ostream& out, const FollowCase& c) { return out << c.name; }

// All cases put the lesson at 50 units, which is 1 s. With 400 ms the take is due at 1.4 s. With
// -2000 ms it is due at -1 s, held at 0. With 3500 ms it is due at 4.5 s, past its 4 s, so it is
// held at 4 with showAt even while the lesson plays.
const FollowCase followCases[] = {
    {"PausedShowsTheMomentPlusTheOffset", 400, 50, false, "showAt(1.4)", ""},
    {"PlayingFollowsAtThePracticeSpeed", 400, 50, true, "follow(1.4,0.8)", ""},
    {"BeforeTheTakeStarts", -2000, 50, false, "showAt(0)", "before your take"},
    {"AfterTheTakeEnds", 3500, 50, true, "showAt(4)", "after your take"},
};

class TakeFollowing : public ::testing::TestWithParam<FollowCase> {};

TEST_P(TakeFollowing, TheTakeShowsTheLessonsMomentPlusItsOffset)
{
    const FollowCase& c = GetParam();
    TakeWindow w({{1, c.offsetMs, true, ""}});
    w.p.w().setPracticeSpeed(0.8);
    w.key(Qt::Key_Y);
    // Raised before the position is set, so that the last call in the take's log comes from the
    // position and not from the change of state.
    if (c.playing)
        w.p.video().raiseStateChange(VideoComponent::Playing);
    w.p.video().setPositionValue(c.lessonUnits);
    EXPECT_EQ(w.take().calls().back(), c.call);
    EXPECT_EQ(w.stage().caption(), QString::fromUtf8(c.caption));

    // The take's half: black, with the caption where the take has no picture.
    const QImage pixels = w.stagePixels();
    const QRect half = w.stage().takeBox();
    EXPECT_GT(half.left(), 0);
    // QRect::right() is the last column inside the box, hence the 1: the half reaches the stage's
    // right edge.
    EXPECT_EQ(half.right(), w.stage().width() - 1);
    const QColor middle = pixels.pixelColor(half.center());
    // The corner is read two pixels in, away from the caption. Where the letters fall depends on
    // the font, so the middle row is searched for one light pixel instead of testing a fixed
    // point.
    if (*c.caption) {
        EXPECT_EQ(pixels.pixelColor(half.left() + 2, half.top() + 2), QColor(Qt::black));
        bool white = false;
        for (int x = half.left(); x <= half.right() && !white; ++x)
            white = pixels.pixelColor(x, half.center().y()).lightness() > 200;
        EXPECT_TRUE(white) << "the caption across the half's middle";
    } else {
        // The scripted picture is red on one side and blue on the other, and the centre may fall
        // on either.
        EXPECT_TRUE(middle == QColor(Qt::red) || middle == QColor(Qt::blue)) << middle.name().toStdString();
    }
    // The lesson's half stays clear: its picture shows there.
    EXPECT_EQ(pixels.pixelColor(QPoint(half.left() / 2, half.center().y())).alpha(), 0);
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, TakeFollowing, ::testing::ValuesIn(followCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TakeView, WhilePlayingEachFrameOfTheLessonTellsTheTakeWhenItIs)
{
    TakeWindow w;
    w.key(Qt::Key_Y);
    w.p.video().raiseStateChange(VideoComponent::Playing);
    w.p.video().setPositionValue(50);
    w.p.video().setPositionValue(52);
    const std::vector<std::string>& calls = w.take().calls();
    // Stops here if the log is too short: the size is unsigned, so subtracting 3 from less would
    // wrap to a huge index.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[calls.size() - 3], "playFrom(0.4,1)") << "from where the lesson starts playing";
    // 50 units are 1 s, and 52 are 1.04 s; with the offset of 0.4 s that makes 1.4 and then 1.44.
    EXPECT_EQ(calls[calls.size() - 2], "follow(1.4,1)");
    EXPECT_EQ(calls.back(), "follow(1.44,1)");
    // Paused: it holds, on the frame due.
    w.p.video().raiseStateChange(VideoComponent::Paused);
    EXPECT_EQ(w.take().calls().back(), "showAt(1.44)");
    EXPECT_FALSE(w.take().playing());
}

TEST(TakeView, LessAndGreaterShiftTheTakeOneFrameAndTheShiftIsKeptAtOnce)
{
    TakeWindow w({{1, 3000, true, ""}, {2, 0, false, ""}});
    w.key(Qt::Key_Y);
    // While the shown take is not lined up, this advice stands in place of the view's name.
    EXPECT_EQ(w.p.w().takeBadgeText(), QStringLiteral("Could not line up by the music: use < and >"));
    // A frame is 40 ms here: two on and one back take the offset from 0 to 40.
    w.key(Qt::Key_Greater);
    w.key(Qt::Key_Greater);
    w.key(Qt::Key_Less);
    // Take 2, the last added, is shown; it was not lined up, now it is by hand.
    EXPECT_EQ(w.takesKept(), "kelvo takes 1\n1\t3.000\tmusic\t" + w.code + ".take1.mp4\n2\t0.040\thand\t" + w.code +
                                 ".take2.mp4\n");
    EXPECT_EQ(w.stage().offsetMs(), 40);
    EXPECT_EQ(w.p.w().takeBadgeText(), QStringLiteral("Side by side")) << "lined up by hand now";
    w.p.video().setPositionValue(50);
    EXPECT_EQ(w.take().calls().back(), "showAt(1.04)");
    // Index 1 is take 2: the list read back keeps the order of the file.
    EXPECT_EQ(readTakesFile(w.code)[1].offsetMs, 40);
}

TEST(TakeView, TheTakeIsToldTheLoopsSectionPlusItsOffsetAndWhenTheLoopGoes)
{
    TakeWindow w;  // offset 0.4 s
    w.key(Qt::Key_Y);
    // Picks out both setSection and clearSection, leaving aside the showAt calls that each new
    // position adds.
    const auto sectionCalls = [&] {
        std::vector<std::string> calls;
        for (const std::string& call : w.take().calls())
            if (call.find("Section") != std::string::npos)
                calls.push_back(call);
        return calls;
    };
    // The first L marks one end, the second closes the loop and the third removes it. The take
    // hears nothing until both ends are known.
    w.p.video().setPositionValue(100);
    w.key(Qt::Key_L);
    w.p.video().setPositionValue(200);
    EXPECT_TRUE(sectionCalls().empty()) << "no loop yet";
    w.key(Qt::Key_L);
    ASSERT_TRUE(w.p.video().hasLoop());
    // The ends are read from the video, so the test holds wherever the window put them. Units
    // become seconds, then the take's offset is added: a loop from 100 to 200 would give 2.4 and
    // 4.4.
    const double a = w.p.video().loopStart() / 50 + 0.4, b = w.p.video().loopEnd() / 50 + 0.4;
    const auto section = [](double a, double b) {
        return "setSection(" + QString::number(a, 'g', 12).toStdString() + "," +
               QString::number(b, 'g', 12).toStdString() + ")";
    };
    EXPECT_EQ(sectionCalls(), std::vector<std::string>{section(a, b)});
    w.p.video().setPositionValue(120);  // the loop plays on: told once
    // The offset becomes 0.44 s, so both ends must be sent again, each 0.04 later, although the
    // lesson's own loop has not moved.
    w.key(Qt::Key_Greater);             // a frame later in the take
    w.key(Qt::Key_L);
    EXPECT_FALSE(w.p.video().hasLoop());
    EXPECT_EQ(sectionCalls(), (std::vector<std::string>{section(a, b), section(a + 0.04, b + 0.04), "clearSection()"}));
}

TEST(TakeView, MMirrorsTheLessonAndTheTake)
{
    TakeWindow w;
    w.key(Qt::Key_Y);
    // 1 s in the lesson is 1.4 s in the take, inside its length, so a picture is drawn and not a
    // caption.
    w.p.video().setPositionValue(50);
    const QRect half = w.stage().takeBox();
    // A quarter of the width left of the centre, well inside one colour: red as drawn, blue once
    // the sides are swapped.
    const QPoint leftOfTake(half.center().x() - half.width() / 4, half.center().y());
    EXPECT_EQ(w.stagePixels().pixelColor(leftOfTake), QColor(Qt::red));
    w.key(Qt::Key_M);
    EXPECT_TRUE(w.p.video().mirrored());
    EXPECT_TRUE(w.stage().mirrored());
    EXPECT_EQ(w.stagePixels().pixelColor(leftOfTake), QColor(Qt::blue));
}

TEST(TakeView, TheMenuPicksTheTakeShownAndRemovesIt)
{
    TakeWindow w({{1, 400, true, ""}, {3, 1000, true, ""}});
    {
        // A new menu is filled for each look, since its entries follow the take shown: "Remove
        // take 3" here, "Remove take 1" after the pick.
        QMenu menu;
        w.p.w().fillPracticeMenu(menu);
        ASSERT_NE(actionNamed(menu, QStringLiteral("Compare with my take\u2026")), nullptr);
        ASSERT_NE(actionNamed(menu, QStringLiteral("Side by side")), nullptr);
        ASSERT_NE(actionNamed(menu, QStringLiteral("Remove take 3")), nullptr) << "the last added is shown";
        QAction* first = actionNamed(menu, QStringLiteral("Take 1 (+0.400 s)"));
        ASSERT_NE(first, nullptr);
        first->trigger();
    }
    EXPECT_EQ(w.p.w().shownTake()->number, 1);
    EXPECT_EQ(w.p.w().practice().takeView, TakeView::sideBySide) << "picking a take shows it";
    EXPECT_NE(w.practiceKept().find("take 1\n"), std::string::npos) << w.practiceKept();
    EXPECT_EQ(w.take().file(), QString::fromStdString(w.p.harness().mediaFile(w.code + ".take1.mp4")));
    {
        QMenu menu;
        w.p.w().fillPracticeMenu(menu);
        QAction* remove = actionNamed(menu, QStringLiteral("Remove take 1"));
        ASSERT_NE(remove, nullptr);
        remove->trigger();
    }
    EXPECT_FALSE(fileExists(w.p.harness().mediaFile(w.code + ".take1.mp4")));
    ASSERT_EQ(w.p.w().lessonTakes().size(), 1u);
    // With the picked take gone, the choice falls back to the last one added, and the view stays
    // side by side.
    EXPECT_EQ(w.p.w().shownTake()->number, 3);
    EXPECT_EQ(w.practiceKept().find("take "), std::string::npos) << "the pick went with its take";
    EXPECT_TRUE(w.stage().isVisible());
    EXPECT_EQ(w.take().file(), QString::fromStdString(w.p.harness().mediaFile(w.code + ".take3.mp4")));
}

TEST(TakeView, CompareWithMyTakeAddsItOffTheWindowsThreadAndShowsIt)
{
    // A real video, whose music the lesson (without a video here) cannot share.
    const std::string video =
        testVideo(TestVideo::h264Mp4, (std::filesystem::path(KELVO_BUILD_DIR) / "media-fixtures").string());
    TakeWindow w(std::vector<LessonTake>{});
    // Answers in place of a file dialog, which would stop the test waiting for a user.
    w.p.w().setChooseTakeFile([&] { return QString::fromStdString(video); });
    QMenu menu;
    w.p.w().fillPracticeMenu(menu);
    actionNamed(menu, QStringLiteral("Compare with my take\u2026"))->trigger();
    // Still adding when the click has returned, so the window was not held up by the work.
    EXPECT_TRUE(w.p.w().addingTake());
    EXPECT_EQ(w.p.w().practiceBadge->text(), QStringLiteral("Lining up your take by the music\u2026"));
    // The wait runs the event loop, which the result needs to get back to the window's thread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.p.w().addingTake(); }, 30000));
    EXPECT_EQ(w.p.w().practiceBadge->text(), QStringLiteral("Could not line up by the music: use < and >"));
    // A take that could not be lined up is added and shown all the same, ready to be shifted by
    // hand.
    ASSERT_EQ(w.p.w().lessonTakes().size(), 1u);
    EXPECT_TRUE(fileExists(w.p.harness().mediaFile(w.code + ".take1.mp4")));
    EXPECT_EQ(w.p.w().practice().takeView, TakeView::sideBySide);
    EXPECT_TRUE(w.stage().isVisible());
    EXPECT_EQ(w.enginesMade, 1);

    // A file that is no video is refused, and the badge says why.
    w.p.w().setChooseTakeFile([&] { return QString::fromStdString(w.p.harness().mediaFile("notes.txt")); });
    w.p.w().CompareWithTake_Click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.p.w().addingTake(); }, 30000));
    EXPECT_TRUE(w.p.w().practiceBadge->text().contains(QStringLiteral("not of a kind lessons use")))
        << w.p.w().practiceBadge->text().toStdString();
    // The refusal leaves the earlier take listed and adds nothing.
    EXPECT_EQ(w.p.w().lessonTakes().size(), 1u);
}

}  // namespace
}  // namespace kelvo::test
