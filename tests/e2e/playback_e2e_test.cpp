// Playback in the installed kelvo1 under Xvfb: play once shows moving video,
// slow motion steps about ten frames a second, and the exit button starts
// the build anew at the list position it saved.
#include <chrono>
#include <thread>

#include <QFontMetrics>
#include <QImage>
#include <gtest/gtest.h>

#include "builds/layout_column.h"
#include "demo_library.h"
#include "e2e/e2e_session.h"
#include "e2e/e2e_windows.h"
#include "library/lesson_record.h"
#include "platform/fonts.h"
#include "support/frame_number.h"
#include "support/temp_install_root.h"

namespace kelvo::e2e {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const BuildProfile& profile() { return kelvo1Profile(); }
const LayoutRow& row(std::string_view name) { return rowNamed(profile().layoutColumn->lessonWindow, name); }

// Lessons of different levels have title cards of clearly different colours.
std::vector<demo::DemoLesson> lessons()
{
    return {{1, "A-1", "First level", 6, ""}, {2, "B-1", "Second level", 6, ""}, {3, "C-1", "Third level", 6, ""}};
}

class PlaybackOnScreen : public ::testing::Test {
protected:
    // Starts kelvo1 on a 1024 x 768 screen, into the lesson window when
    // straightIn, else into the main menu.
    void start(bool straightIn)
    {
        session = std::make_unique<E2eSession>(profile().screenSize.width, profile().screenSize.height);
        ASSERT_TRUE(session->ready()) << "Xvfb did not start";
        ASSERT_TRUE(session->installExecutables());
        demo::DemoOptions options;
        options.lessons = lessons();
        options.listPos = 0;
        options.startFlag = straightIn ? "1" : "";
        ASSERT_TRUE(demo::writeDemoLibrary(session->root().path(), options));
        ASSERT_GT(session->start(std::string(profile().ownExecutable)), 0);
        if (straightIn)
            openedLessonWindow();
    }

    void openedLessonWindow()
    {
        const auto found = windowWithRole(*session, "frmSpell", 20s);
        ASSERT_TRUE(found) << "the lesson window did not show";
        window = *found;
    }

    // The frame number the video area shows now; empty when none can be read.
    std::optional<int> frameOnScreen()
    {
        const auto box = controlBox(*session, window, row("MediaPlayer1"));
        const QImage screen = screenImage(*session);
        if (!box || screen.isNull())
            return std::nullopt;
        return test::frameNumberIn(screen.copy(*box));
    }

    // Polls until the video area shows a frame numbered at least `least`.
    std::optional<int> frameAtLeast(int least, std::chrono::milliseconds timeout = 10s)
    {
        std::optional<int> frame;
        E2eSession::pollUntil(
            [&] {
                frame = frameOnScreen();
                return frame && *frame >= least;
            },
            timeout);
        return frame;
    }

    bool click(std::string_view name) { return clickControl(*session, window, row(name)); }

    std::unique_ptr<E2eSession> session;
    std::string window;
};

TEST_F(PlaybackOnScreen, PlayOnceShowsMovingVideo)
{
    start(true);
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(click("Label2"));
    const auto first = frameAtLeast(1);
    ASSERT_TRUE(first) << "no numbered frame in the video area";
    std::this_thread::sleep_for(600ms);
    const auto later = frameOnScreen();
    ASSERT_TRUE(later) << "no numbered frame in the video area after 0.6 s";
    // 0.6 s at 25 frames a second, give or take the screenshots' own time.
    EXPECT_GE(*later - *first, 8) << "frames " << *first << " then " << *later;
}

TEST_F(PlaybackOnScreen, SlowMotionStepsAboutTenFramesASecond)
{
    start(true);
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(click("Label2"));
    ASSERT_TRUE(frameAtLeast(5)) << "the lesson did not start playing";
    ASSERT_TRUE(click("SlowMotion"));

    // One position unit, half a frame, every 50 ms: a frame every 100 ms.
    std::this_thread::sleep_for(300ms);
    const auto from = frameOnScreen();
    const auto fromTime = Clock::now();
    ASSERT_TRUE(from);
    std::this_thread::sleep_for(2s);
    const auto to = frameOnScreen();
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - fromTime);
    ASSERT_TRUE(to);
    const int expected = int(elapsed.count() / 100);
    EXPECT_GE(*to - *from, expected - 6) << "frames " << *from << " to " << *to << " in " << elapsed.count() << " ms";
    EXPECT_LE(*to - *from, expected + 2) << "frames " << *from << " to " << *to << " in " << elapsed.count() << " ms";
}

TEST_F(PlaybackOnScreen, ExitStartsTheBuildAnewAtTheSavedListPosition)
{
    start(false);
    const auto menu = windowWithRole(*session, "frmMain", 20s);
    ASSERT_TRUE(menu) << "the main menu did not show";
    ASSERT_TRUE(clickControl(*session, *menu, rowNamed(profile().layoutColumn->mainMenu, "lblSpell")));
    openedLessonWindow();
    ASSERT_FALSE(window.empty());
    const auto before = session->running();
    ASSERT_EQ(before.size(), 1u);

    // The third entry of the list, C-1.
    installFontSubstitutions();
    const LayoutRow& list = row("List1");
    const int entryHeight = QFontMetrics(layoutFont(list.font->face, list.font->points, list.font->bold)).height();
    ASSERT_TRUE(session->clickTwips(window, list.left + 300, list.top + 15 * (2 + 2 * entryHeight + entryHeight / 2)));
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(click("Label4"));

    // A new process of the same build, with the position saved in the state record.
    std::optional<RunningProgram> again;
    ASSERT_TRUE(E2eSession::pollUntil(
        [&] {
            const auto now = session->running();
            if (now.size() != 1 || now.front().pid == before.front().pid)
                return false;
            again = now.front();
            return true;
        },
        20s))
        << "the build did not start anew";
    EXPECT_EQ(again->executable, profile().ownExecutable);
    const std::string database = test::readWholeFile(session->root().file("wd/wd.ddt"));
    const std::size_t stateRecord = std::size_t(9999 - 1) * LessonRecord::length;
    ASSERT_GE(database.size(), stateRecord + LessonRecord::length);
    const LessonRecord state = LessonRecord::fromBytes(std::string_view(database).substr(stateRecord, LessonRecord::length));
    EXPECT_EQ(state.listPos(), "2   ");

    // The new process shows the main menu; its lesson window opens on C-1.
    const auto newMenu = windowWithRole(*session, "frmMain", 20s);
    ASSERT_TRUE(newMenu) << "the new process shows no main menu";
    ASSERT_TRUE(clickControl(*session, *newMenu, rowNamed(profile().layoutColumn->mainMenu, "lblSpell")));
    openedLessonWindow();
    // The title card of C-1 in the small picture (its upper part: the code's
    // caption may cover the bottom), against the other lessons' colours.
    const QImage card = QImage(QString::fromStdString(session->root().file("av/C-1.jpg"))).convertToFormat(QImage::Format_RGB32);
    const QRgb expected = averageColour(card, QRect(0, 0, card.width(), card.height() * 4 / 5));
    EXPECT_TRUE(E2eSession::pollUntil(
        [&] {
            const auto box = controlBox(*session, window, row("Image2"));
            const QImage screen = screenImage(*session);
            if (!box || screen.isNull())
                return false;
            const QRect inner = box->adjusted(1, 1, -1, -1);
            const QRgb shown = averageColour(screen, QRect(inner.topLeft(), QSize(inner.width(), inner.height() * 4 / 5)));
            return colourDistance(shown, expected) < 30;
        },
        10s))
        << "the lesson window did not open on the saved entry";
}

}  // namespace
}  // namespace kelvo::e2e
