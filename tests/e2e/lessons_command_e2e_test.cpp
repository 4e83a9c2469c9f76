// A lesson added with the installed kelvo-lessons is one the installed
// player lists, shows and plays: the picture taken from its video fills the
// video area when the lesson is chosen, and play once shows its frames moving.
#include <chrono>

#include <QImage>
#include <gtest/gtest.h>

#include "builds/layout_column.h"
#include "demo_library.h"
#include "e2e/e2e_session.h"
#include "e2e/e2e_windows.h"
#include "lesson_video.h"
#include "support/frame_number.h"
#include "support/program_run.h"

namespace kelvo::e2e {
namespace {

using namespace std::chrono_literals;

const BuildProfile& profile() { return profileNamed("kelvo1"); }
const LayoutRow& row(std::string_view name) { return rowNamed(profile().layoutColumn->lessonWindow, name); }

TEST(LessonsCommandOnScreen, AnAddedLessonIsListedShownAndPlayed)
{
    E2eSession session(profile().screenSize.width, profile().screenSize.height);
    ASSERT_TRUE(session.ready()) << "Xvfb did not start";
    ASSERT_TRUE(session.installExecutables());
    demo::DemoOptions options;
    options.lessons = {{1, "A-1", "First level", 6, ""}};
    options.listPos = 0;
    options.startFlag = "1";
    ASSERT_TRUE(demo::writeDemoLibrary(session.root().path(), options));
    const std::string video = session.root().file("from-class.mpg");
    ASSERT_TRUE(demo::writeLessonVideo(video, "B-7", 8.0));

    // QORVAST_ROOT names the session's root, as for the player.
    const test::ProgramRun added = test::runProgram(session.root().file("kelvo-lessons"),
                                                    {"add", QString::fromStdString(video), "--code", "B-7",
                                                     "--description", "Added from the command line"});
    ASSERT_EQ(added.status, 0) << added.err;
    EXPECT_EQ(added.out, "added B-7 in slot 2\n");
    const QImage picture(QString::fromStdString(session.root().file("av/B-7.jpg")));
    ASSERT_FALSE(picture.isNull());

    ASSERT_GT(session.start("kelvo1"), 0);
    const auto window = windowWithRole(session, "frmSpell", 20s);
    ASSERT_TRUE(window) << "the lesson window did not show";
    const auto area = controlBox(session, *window, row("Image1"));
    ASSERT_TRUE(area);
    const QImage expected = picture.scaled(area->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    // The second entry of the list is the added lesson: its picture shows.
    ASSERT_TRUE(session.key(*window, "Down"));
    double difference = 255;
    EXPECT_TRUE(E2eSession::pollUntil(
        [&] {
            const QImage screen = screenImage(session);
            difference = screen.isNull() ? 255 : meanDifference(screen.copy(*area), expected);
            return difference < 12;
        },
        10s))
        << "the added lesson's picture does not show (mean difference " << difference << ")";

    ASSERT_TRUE(clickControl(session, *window, row("Label2")));
    const auto media = controlBox(session, *window, row("MediaPlayer1"));
    ASSERT_TRUE(media);
    std::optional<int> first, later;
    EXPECT_TRUE(E2eSession::pollUntil(
        [&] {
            first = test::frameNumberIn(screenImage(session).copy(*media));
            return first && *first >= 1;
        },
        10s))
        << "no frame of the added lesson plays";
    // Playing: later frames follow.
    EXPECT_TRUE(E2eSession::pollUntil(
        [&] {
            later = test::frameNumberIn(screenImage(session).copy(*media));
            return later && *later >= *first + 10;
        },
        10s))
        << "the video stays at frame " << *first;
}

}  // namespace
}  // namespace kelvo::e2e
