// A take side by side with its lesson in the installed kelvo1 under Xvfb:
// the HD lesson (1080p H.264, a key frame every 10 s) and as its take the
// same film lined up 0.4 s (ten frames) apart, both read back from the screen
// by their frame counters: after Space pauses, after steps, and while it
// plays, the take's half shows the lesson's frame plus ten, within a frame.
// A screenshot of the side-by-side view is kept in the build tree.
#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include <QImage>
#include <gtest/gtest.h>

#include "builds/layout_column.h"
#include "e2e/e2e_session.h"
#include "e2e/e2e_windows.h"
#include "library/lesson_files.h"
#include "library/practice_file.h"
#include "library/take_file.h"
#include "support/frame_number.h"
#include "support/temp_install_root.h"

namespace kelvo::e2e {
namespace {

using namespace std::chrono_literals;

constexpr int offsetFrames = 10;

struct Halves {
    std::optional<int> lesson, take;
    bool inStep(int tolerance = 0) const
    {
        return lesson && take && std::abs(*take - *lesson - offsetFrames) <= tolerance;
    }
};

TEST(TakeViewOnScreen, SideBySideTheTakeShowsTheLessonsFramePlusItsOffset)
{
    const BuildProfile& profile = kelvo1Profile();
    E2eSession session(profile.screenSize.width, profile.screenSize.height);
    ASSERT_TRUE(session.ready()) << "Xvfb did not start";
    ASSERT_TRUE(session.installExecutables());
    const auto window = openHdLessonWindow(session, profile, [&] {
        const auto video = lessonVideoFile("D-4");
        ASSERT_TRUE(video);
        std::filesystem::copy_file(*video, session.root().file("av/D-4.take1.mp4"));
        ASSERT_TRUE(writeTakesFile("D-4", {{1, offsetFrames * 40, true, "D-4.take1.mp4"}}));
        PracticeSettings practice;
        practice.takeView = TakeView::sideBySide;
        ASSERT_TRUE(writePracticeFile("D-4", practice));
    });
    ASSERT_TRUE(window) << "the lesson window did not show";
    const auto box = controlBox(session, *window, rowNamed(profile.layoutColumn->lessonWindow, "MediaPlayer1"));
    ASSERT_TRUE(box);

    const QSize frame(1920, 1080);
    QImage shot;
    const auto halves = [&] {
        shot = screenImage(session);
        if (shot.isNull())
            return Halves{};
        const QImage video = shot.copy(*box);
        const int half = video.width() / 2;
        return Halves{test::frameNumberIn(video.copy(0, 0, half, video.height()), frame),
                      test::frameNumberIn(video.copy(half, 0, video.width() - half, video.height()), frame)};
    };
    const auto key = [&](const char* name) { ASSERT_TRUE(session.key(*window, name)) << name; };
    const auto settles = [&](std::optional<int> lessonFrame = std::nullopt) {
        Halves seen;
        return E2eSession::pollUntil(
                   [&] {
                       seen = halves();
                       return seen.inStep() && (!lessonFrame || seen.lesson == lessonFrame);
                   },
                   10s)
            ? testing::AssertionSuccess()
            : testing::AssertionFailure() << "lesson " << seen.lesson.value_or(-1) << ", take "
                                          << seen.take.value_or(-1);
    };

    // Space plays the lesson, and the take beside it; again, both pause.
    key("space");
    ASSERT_TRUE(E2eSession::pollUntil([&] { const Halves h = halves(); return h.lesson && *h.lesson >= 20; }, 20s));
    int samples = 0, inStep = 0;
    for (int i = 0; i < 8; ++i) {
        const Halves h = halves();
        if (h.lesson && h.take) {
            ++samples;
            inStep += h.inStep(1) ? 1 : 0;
        }
    }
    key("space");
    ASSERT_TRUE(settles());
    const int paused = *halves().lesson;
    std::filesystem::create_directories(std::filesystem::path(KELVO_BUILD_DIR) / "e2e-screenshots");
    shot.save(QString::fromStdString(
        (std::filesystem::path(KELVO_BUILD_DIR) / "e2e-screenshots" / "kelvo1-take-side-by-side.png").string()));
    EXPECT_GE(samples, 4);
    EXPECT_EQ(inStep, samples) << "while playing, the take stays within a frame of the lesson's plus its offset";

    // Steps move both.
    key("period");
    ASSERT_TRUE(settles(paused + 1));
    key("period");
    ASSERT_TRUE(settles(paused + 2));
    key("comma");
    ASSERT_TRUE(settles(paused + 1));
}

}  // namespace
}  // namespace kelvo::e2e
